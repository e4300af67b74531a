// Parameter road, envelopes, amplifiers and filters: the two amplifier
// envelopes, the six free envelopes, the amplifiers' level, modulation and
// soft clip, and filters 1 to 3.
#include "CodesZelk.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// Where an amplifier envelope's parameters sit: 0..5 and 425, 426 for VCA1,
// 8..13 and 427, 428 for VCA2.
constexpr int kPremierEnveloppeVca[2] = {0, 8};
constexpr int kBoucleEnveloppeVca[2] = {425, 427};
constexpr int kNiveauVca[2] = {6, 14};
constexpr int kModulationVca[2] = {7, 15};
constexpr int kClipVca[2] = {354, 355};
constexpr int kBancSurBus[2] = {352, 353};
constexpr int kVolumeBanc = 189;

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
    const int a = kPremierEnveloppeVca[vca - 1];
    const int boucle = kBoucleEnveloppeVca[vca - 1];
    ParamModZelk& c = commande_;
    c.tempsAttaque = ParamToMilliSec(P(a));
    c.tempsSlop = ParamToMilliSec(P(a + 1));
    c.tempsDecay = ParamToMilliSec(P(a + 2));
    c.tempsRelease = ParamToMilliSecRelease(P(a + 3));
    c.seuil = 0.0f;
    c.reserveAdsr = 1.0f;
    c.niveauSlop = P(a + 4);
    c.niveauSustain = P(a + 5);
    c.motAdsr = 0;
    c.volumeVca = ParamTodBVol(P(kNiveauVca[vca - 1]));
    c.constanteAdsr = 1;
    c.bouclage = FlagBas(P(boucle));
    c.retrigg = FlagHaut(P(boucle + 1));
    // The release knob's very end holds the sustain level instead of
    // releasing; the engine hands the flag to all eight envelopes.
    c.valeur = P(a + 3) == 1.0f ? 1 : 0;
    Envoie(CodeZelk::kAdsr1 + (vca - 1));
}

void CKorvaner::GroupeEnveloppe(int, float, int env)
{
    const int a = 16 + 4 * (env - 1);
    const int b = 429 + 4 * (env - 1);
    // The free envelopes have no slope: whatever was stored, their slope
    // level reads full and their slope time zero.
    programme_->valeurs[SlotParametre(b + 1)] = 1.0f;
    programme_->valeurs[SlotParametre(b)] = 0.0f;
    ParamModZelk& c = commande_;
    c.tempsAttaque = ParamToMilliSec(P(a));
    c.tempsSlop = 0.0f;
    c.tempsDecay = ParamToMilliSec(P(a + 1));
    c.tempsRelease = ParamToMilliSecRelease(P(a + 2));
    c.seuil = 0.0f;
    c.reserveAdsr = 1.0f;
    c.niveauSlop = 1.0f;
    c.niveauSustain = P(a + 3);
    c.motAdsr = 0;
    c.constanteAdsr = 1;
    c.bouclage = FlagBas(P(b + 2));
    c.retrigg = FlagHaut(P(b + 3));
    Envoie(CodeZelk::kAdsr3 + (env - 1));
}

// Level and soft clip of one amplifier. While the output filter bank runs in
// the amplifier's bus, the bank's volume adds to the amplifier's.
void CKorvaner::EnvoieNiveauVca(int vca)
{
    ParamModZelk& c = commande_;
    float volume = ParamTodBVol(P(kNiveauVca[vca - 1]));
    if (P(kBancSurBus[vca - 1]) < 0.5f)
        volume += ParamTodBVol(P(kVolumeBanc));
    c.volumeVca = volume;
    c.option = FlagBas(P(kClipVca[vca - 1]));
    Envoie(CodeZelk::kVolumeVca1 + (vca - 1));
}

void CKorvaner::GroupeNiveauVca(int, float, int vca)
{
    EnvoieNiveauVca(vca);
    commande_.valeur1 = ParamToNiveau(P(kModulationVca[vca - 1]));
    Envoie(CodeZelk::kAmVca1 + (vca - 1));
}

void CKorvaner::GroupeFiltre(int, float, int filtre)
{
    const int b = 40 + 7 * (filtre - 1);
    const int choix = 449 + 4 * filtre; // selector, then keyboard-follow choice
    ParamModZelk& c = commande_;
    c.frequenceHz = ParamToFreq(P(b));
    c.resonance = ParamToResonnance(P(b + 1));
    c.valeurNormee = P(b + 1);
    c.typeFiltre = TypeFiltre(P(choix), P(408 + filtre));
    c.gainDb = ParamTodBGain(P(b + 2));
    c.zoneClavier = Cinquiemes(P(choix + 1));
    Envoie(CodeZelk::kFiltre1 + (filtre - 1));
}

void CKorvaner::GroupeModulationFiltre(int, float, int filtre)
{
    const int b = 40 + 7 * (filtre - 1);
    ParamModZelk& c = commande_;
    c.valeur1 = ParamToNiveau(P(b + 3));
    c.valeur2 = ParamToNiveau(P(b + 4));
    c.valeur3 = ParamToNiveau(P(b + 5));
    c.valeur4 = ParamToNiveau(P(452 + 4 * filtre)); // the fourth amount
    c.valeur5 = ParamToNiveau(P(b + 6));            // ring modulation
    Envoie(CodeZelk::kProfondeursFiltre1 + (filtre - 1));
}

void CKorvaner::GroupeRangeeFiltre(int index, float, int filtre)
{
    commande_.rangeeAccord = Cinquiemes(P(index));
    Envoie(CodeZelk::kRangeeFiltre1 + (filtre - 1));
}
