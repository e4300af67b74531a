// Parameter road, mixer and processors: the sixteen mixer channels, the
// noise filters, the ring modulator, the frequency shifter and the formant
// filter, and the formant bands read back from the engine.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
constexpr int kNbrBandesFormant = 4;
// The word kVoyelleFormant passes on to the formant filter with the vowel.
constexpr long kMotVoyelle = 1;
} // namespace

void CKorvaner::GroupeVoieMixe(int, float, int voie)
{
    ParamModZelk& c = commande_;
    c.canal = voie;
    c.niveau = ParamTodBVol(P(IndexMixe::kNiveau(voie)));
    c.option = FlagBas(P(IndexMixe::kClip(voie)));
    c.valeur = FlagBas(P(IndexMixe::kInverse(voie)));
    Envoie(CodeZelk::kNiveauMixe);
    c.niveau = ParamToNiveau(P(IndexMixe::kModulation(voie)));
    Envoie(CodeZelk::kModulationMixe);
    // Channel 1 has nothing before it to link to.
    c.option = voie == 0 ? 0 : FlagBas(P(IndexMixe::kLien(voie)));
    Envoie(CodeZelk::kLienMixe);
}

void CKorvaner::GroupeNoise(int, float, int)
{
    commande_.coupurePasseBas = ParamToFreq(P(IndexNoise::kPasseBas));
    commande_.coupurePasseHaut = ParamToFreq(P(IndexNoise::kPasseHaut));
    Envoie(CodeZelk::kNoise);
}

void CKorvaner::GroupeRingMod(int, float, int)
{
    ParamModZelk& c = commande_;
    c.vitesse = ParamToFreqRing(P(IndexRingMod::kVitesse));
    c.niveau = P(IndexRingMod::kProfondeur);
    c.valeur1 = ParamToNiveau(P(IndexRingMod::kFm));
    c.valeur2 = ParamToNiveau(P(IndexRingMod::kModulationProfondeur));
    c.valeur = FlagBas(P(IndexRingMod::kHauteQualite)); // oversampling
    Envoie(CodeZelk::kRingMod);
}

void CKorvaner::GroupeBodshift(int, float, int)
{
    ParamModZelk& c = commande_;
    c.niveau = P(IndexBodshift::kMelange);
    c.gamme = 1 + Cinquiemes(P(IndexBodshift::kGamme));
    c.vitesse = ParamToFreqbod(P(IndexBodshift::kFrequence), c.gamme);
    c.valeur1 = ParamToNiveau(P(IndexBodshift::kFm(1)));
    c.valeur2 = ParamToNiveau(P(IndexBodshift::kFm(2)));
    c.valeur3 = ParamToNiveau(P(IndexBodshift::kFm(3)));
    Envoie(CodeZelk::kBodshift);
}

// A new vowel moves all four bands; the editor's band knobs are told the
// values the record holds for them.
void CKorvaner::GroupeVoyelle(int, float, int)
{
    ParamModZelk& c = commande_;
    c.valeur = kMotVoyelle;
    c.valeurNormee = P(IndexFormant::kVoyelle);
    c.valeur4 = ParamToNiveau(P(IndexFormant::kModulationVoyelle));
    Envoie(CodeZelk::kVoyelleFormant);
    if (!editeur_)
        return;
    for (int reglage = 0; reglage < IndexFormant::kNbrReglagesBande; ++reglage)
        for (int bande = 0; bande < kNbrBandesFormant; ++bande)
        {
            const int index = IndexFormant::kFrequence(bande) + reglage;
            editeur_->setParameter(index, P(index));
        }
}

void CKorvaner::GroupeBandeFormant(int, float, int bande)
{
    using namespace IndexFormant;
    ParamModZelk& c = commande_;
    c.canal = bande;
    c.frequenceHz = ParamToFreq(P(kFrequence(bande)));
    c.gainDb = ParamTodBGain(P(kGain(bande)));
    c.resonance = ParamToResonnance(P(kResonance(bande)));
    c.valeur1 = ParamToNiveau(P(kFm(bande)));
    c.valeur2 = ParamToNiveau(P(kModulationGain(bande)));
    c.valeur3 = ParamToNiveau(P(kModulationResonance(bande)));
    Envoie(CodeZelk::kBandeFormant);
}

void CKorvaner::updateFormantParams()
{
    if (!moteur_)
        return;
    for (int bande = 0; bande < kNbrBandesFormant; ++bande)
    {
        float frequence = 0.0f;
        float gain = 0.0f;
        float resonance = 0.0f;
        moteur_->GetFormantFilter(bande, &frequence, &gain, &resonance);
        programme_->valeurs[SlotParametre(IndexFormant::kFrequence(bande))] = FreqToParam(frequence);
        programme_->valeurs[SlotParametre(IndexFormant::kGain(bande))] = dBGainToParam(gain);
        programme_->valeurs[SlotParametre(IndexFormant::kResonance(bande))] = ResonnanceToParam(resonance);
    }
}
