// Parameter road, envelopes, amplifiers and filters: the two amplifier
// envelopes, the six free envelopes, the amplifiers' level, modulation and
// soft clip, and filters 1 to 3.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// The type code of the multimode filter from its four-way selector and its
// type knob: the seven 12 dB biquad responses share the first quarter, the
// ladder responses the other three.
int64_t TypeFiltre(float selecteur, float type)
{
    if (selecteur < 0.25f)
    {
        // Low-pass, band-pass, notch, high-pass, low shelf, high shelf, bell.
        static constexpr int64_t kBiquads[7] = {6, 7, 10, 5, 9, 8, 4};
        const double t = type;
        int k = 0;
        while (k < 6 && !(t < static_cast<double>(k + 1) / 7.0))
            ++k;
        return kBiquads[k];
    }
    if (selecteur < 0.5f)
        return 12;
    if (selecteur < 0.75f)
        return 13;
    return type < 0.5f ? 15 : 14;
}
} // namespace

void CKorvaner::GroupeEnveloppeVca(int, float, int vca)
{
    using namespace IndexVca;
    ParamModZelk& c = commande_;
    c.tempsAttaque = ParamToMilliSec(P(kAttaque(vca)));
    c.tempsSlop = ParamToMilliSec(P(kTempsSlop(vca)));
    c.tempsDecay = ParamToMilliSec(P(kDecay(vca)));
    c.tempsRelease = ParamToMilliSecRelease(P(kRelease(vca)));
    c.seuil = 0.0f;
    c.reserveAdsr = 1.0f;
    c.niveauSlop = P(kNiveauSlop(vca));
    c.niveauSustain = P(kSustain(vca));
    c.motAdsr = 0;
    c.volumeVca = ParamTodBVol(P(kNiveau(vca)));
    c.constanteAdsr = 1;
    c.bouclage = FlagBas(P(kBoucle(vca)));
    c.retrigg = FlagHaut(P(kRetrigg(vca)));
    // The release knob's very end holds the sustain level instead of
    // releasing; the engine hands the flag to all eight envelopes.
    c.valeur = P(kRelease(vca)) == 1.0f ? 1 : 0;
    Envoie(CodeZelk::kAdsr1 + (vca - 1));
}

void CKorvaner::GroupeEnveloppe(int, float, int env)
{
    using namespace IndexEnveloppe;
    // The free envelopes have no slope: whatever was stored, their slope
    // level reads full and their slope time zero.
    programme_->valeurs[SlotParametre(kNiveauSlop(env))] = 1.0f;
    programme_->valeurs[SlotParametre(kTempsSlop(env))] = 0.0f;
    ParamModZelk& c = commande_;
    c.tempsAttaque = ParamToMilliSec(P(kAttaque(env)));
    c.tempsSlop = 0.0f;
    c.tempsDecay = ParamToMilliSec(P(kDecay(env)));
    c.tempsRelease = ParamToMilliSecRelease(P(kRelease(env)));
    c.seuil = 0.0f;
    c.reserveAdsr = 1.0f;
    c.niveauSlop = 1.0f;
    c.niveauSustain = P(kSustain(env));
    c.motAdsr = 0;
    c.constanteAdsr = 1;
    c.bouclage = FlagBas(P(kBoucle(env)));
    c.retrigg = FlagHaut(P(kRetrigg(env)));
    Envoie(CodeZelk::kAdsr3 + (env - 1));
}

// Level and soft clip of one amplifier. While the output filter bank runs in
// the amplifier's bus, the bank's volume adds to the amplifier's.
void CKorvaner::EnvoieNiveauVca(int vca)
{
    ParamModZelk& c = commande_;
    float volume = ParamTodBVol(P(IndexVca::kNiveau(vca)));
    if (P(IndexBus::kBancSurBus(vca)) < 0.5f)
        volume += ParamTodBVol(P(IndexBus::kVolumeBanc));
    c.volumeVca = volume;
    c.option = FlagBas(P(IndexVca::kClip(vca)));
    Envoie(CodeZelk::kVolumeVca1 + (vca - 1));
}

void CKorvaner::GroupeNiveauVca(int, float, int vca)
{
    EnvoieNiveauVca(vca);
    commande_.valeur1 = ParamToNiveau(P(IndexVca::kModulation(vca)));
    Envoie(CodeZelk::kAmVca1 + (vca - 1));
}

void CKorvaner::GroupeFiltre(int, float, int filtre)
{
    using namespace IndexFiltre;
    ParamModZelk& c = commande_;
    c.frequenceHz = ParamToFreq(P(kCoupure(filtre)));
    c.resonance = ParamToResonnance(P(kResonance(filtre)));
    c.valeurNormee = P(kResonance(filtre));
    c.typeFiltre = TypeFiltre(P(kSelecteur(filtre)), P(kType(filtre)));
    c.gainDb = ParamTodBGain(P(kGain(filtre)));
    c.zoneClavier = Cinquiemes(P(kSuiviClavier(filtre)));
    Envoie(CodeZelk::kFiltre1 + (filtre - 1));
}

void CKorvaner::GroupeModulationFiltre(int, float, int filtre)
{
    using namespace IndexFiltre;
    ParamModZelk& c = commande_;
    c.valeur1 = ParamToNiveau(P(kFm(filtre, 1)));
    c.valeur2 = ParamToNiveau(P(kFm(filtre, 2)));
    c.valeur3 = ParamToNiveau(P(kFm(filtre, 3)));
    c.valeur4 = ParamToNiveau(P(kQuatriemeModulation(filtre)));
    c.valeur5 = ParamToNiveau(P(kRm(filtre)));
    Envoie(CodeZelk::kProfondeursFiltre1 + (filtre - 1));
}

void CKorvaner::GroupeRangeeFiltre(int index, float, int filtre)
{
    commande_.rangeeAccord = Cinquiemes(P(index));
    Envoie(CodeZelk::kRangeeFiltre1 + (filtre - 1));
}
