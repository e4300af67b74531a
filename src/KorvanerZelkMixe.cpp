// Parameter road, mixer and processors: the sixteen mixer channels, the
// noise filters, the ring modulator, the frequency shifter and the formant
// filter, and the formant bands read back from the engine.
#include "CodesZelk.h"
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
    c.niveau = ParamTodBVol(P(190 + voie));
    c.option = FlagBas(P(541 + voie)); // clip
    c.valeur = FlagBas(P(557 + voie)); // invert
    Envoie(CodeZelk::kNiveauMixe);
    c.niveau = ParamToNiveau(P(206 + voie));
    Envoie(CodeZelk::kModulationMixe);
    // Channel 1 has nothing before it to link to.
    c.option = voie == 0 ? 0 : FlagBas(P(525 + voie));
    Envoie(CodeZelk::kLienMixe);
}

void CKorvaner::GroupeNoise(int, float, int)
{
    commande_.coupurePasseBas = ParamToFreq(P(223));
    commande_.coupurePasseHaut = ParamToFreq(P(222));
    Envoie(CodeZelk::kNoise);
}

void CKorvaner::GroupeRingMod(int, float, int)
{
    ParamModZelk& c = commande_;
    c.vitesse = ParamToFreqRing(P(306));
    c.niveau = P(307);
    c.valeur1 = ParamToNiveau(P(308));
    c.valeur2 = ParamToNiveau(P(309));
    c.valeur = FlagBas(P(390)); // oversampling
    Envoie(CodeZelk::kRingMod);
}

void CKorvaner::GroupeBodshift(int, float, int)
{
    ParamModZelk& c = commande_;
    c.niveau = P(311);
    c.gamme = 1 + Cinquiemes(P(389));
    c.vitesse = ParamToFreqbod(P(310), c.gamme);
    c.valeur1 = ParamToNiveau(P(312));
    c.valeur2 = ParamToNiveau(P(313));
    c.valeur3 = ParamToNiveau(P(314));
    Envoie(CodeZelk::kBodshift);
}

// A new vowel moves all four bands; the editor's band knobs are told the
// values the record holds for them.
void CKorvaner::GroupeVoyelle(int, float, int)
{
    ParamModZelk& c = commande_;
    c.valeur = kMotVoyelle;
    c.valeurNormee = P(316);
    c.valeur4 = ParamToNiveau(P(317));
    Envoie(CodeZelk::kVoyelleFormant);
    if (!editeur_)
        return;
    for (int reglage = 0; reglage < 3; ++reglage) // frequencies, gains, resonances
        for (int bande = 0; bande < kNbrBandesFormant; ++bande)
        {
            const int index = 318 + 3 * bande + reglage;
            editeur_->setParameter(index, P(index));
        }
}

void CKorvaner::GroupeBandeFormant(int, float, int bande)
{
    const int b = 318 + 3 * bande;
    const int m = 330 + 3 * bande;
    ParamModZelk& c = commande_;
    c.canal = bande;
    c.frequenceHz = ParamToFreq(P(b));
    c.gainDb = ParamTodBGain(P(b + 1));
    c.resonance = ParamToResonnance(P(b + 2));
    c.valeur1 = ParamToNiveau(P(m));
    c.valeur2 = ParamToNiveau(P(m + 1));
    c.valeur3 = ParamToNiveau(P(m + 2));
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
        const int b = 318 + 3 * bande;
        programme_->valeurs[SlotParametre(b)] = FreqToParam(frequence);
        programme_->valeurs[SlotParametre(b + 1)] = dBGainToParam(gain);
        programme_->valeurs[SlotParametre(b + 2)] = ResonnanceToParam(resonance);
    }
}
