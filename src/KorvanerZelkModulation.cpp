// Parameter road, modulation sources: the two LFOs, the sequencer (its
// settings, its eight steps, its push buttons), the joysticks, the four
// followers, the two sample-and-holds and the trigger delay.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// The tempo an unsynchronised module is told; it ignores it.
constexpr float kTempoLibre = 120.0f;
// The slowest LFO setting runs twenty times below the knob's curve.
constexpr float kFacteurLfoLent = 0.05f;
// The sequencer's sustain knob spans a quarter of the stereo delay's curve.
constexpr float kFacteurTenue = 0.25f;
// The sample-and-hold clock runs ten times the LFO curve (up to 200 Hz).
constexpr float kFacteurHorlogeSample = 10.0f;
// The followers' short range divides their time curve by ten.
constexpr float kFacteurSuiveurCourt = 0.1f;
// Depth of the sample-and-hold clock-rate input: a modulation of +1 speeds
// the clock up 64 times, -1 slows it as much. The record has no knob for it,
// and left alone the engine would take whatever modulation amount another
// group last wrote into the shared field.
constexpr float kProfondeurFmSample = 1.0f;
// Row of the second half of the step-jump command. The set-step buttons do
// not choose a row; the sequencer ignores a row outside 0..2, so the jump
// leaves every row's selection as it was.
constexpr long kAucuneRangee = -1;

// Next-step choice of a sequencer step, in tenths: -1 ends the sequence,
// 0..7 jump to a step, 8 picks one at random.
int64_t PasSuivant(float x)
{
    const double d = x;
    if (x < 0.5f)
    {
        int64_t n = -1;
        for (int k = 1; k <= 4; ++k)
            if (!(d < k / 10.0))
                n = k - 1;
        return n;
    }
    int64_t n = 4;
    for (int k = 6; k <= 9; ++k)
        if (!(d < k / 10.0))
            n = k - 1;
    return n;
}

// Output-4 choice of the sequencer: twelfths of 0..1, 0..11.
int64_t Douziemes(float x)
{
    const double d = x;
    int64_t n = 0;
    while (n < 11 && !(d < static_cast<double>(n + 1) / 12.0))
        ++n;
    return n;
}
} // namespace

void CKorvaner::GroupeLfo(int, float, int lfo)
{
    using namespace IndexLfo;
    const int b = kVitesse(lfo);
    ParamModZelk& c = commande_;
    c.largeurLfo = ParamToWidth(P(kLargeur(lfo)));
    c.retardLfo = ParamToMilliSecDelai(P(kRetard(lfo)));
    c.fonduLfo = ParamToMilliSec(P(kFondu(lfo)));
    c.valeur1 = ParamToNiveau(P(kFm(lfo)));
    c.valeur2 = ParamToNiveau(P(kPwm(lfo)));
    switch (Tiers(P(kSynchroTempo(lfo))))
    {
    case 0:
        c.vitesse = ParamToLowFreq(P(b)) * kFacteurLfoLent;
        c.tempo = kTempoLibre;
        c.synchroTempo = 0;
        break;
    case 1:
        c.vitesse = ParamToLowFreq(P(b));
        c.tempo = kTempoLibre;
        c.synchroTempo = 0;
        break;
    default:
        c.diviseurGauche = PasTempo(P(b));
        c.tempo = static_cast<float>(tempoHote_);
        c.synchroTempo = 1;
        c.vitesse = ParamToLowFreq(P(b));
        break;
    }
    Envoie(CodeZelk::kLfo1 + (lfo - 1));
}

void CKorvaner::GroupeSequenceur(int, float, int)
{
    using namespace IndexSequenceur;
    ParamModZelk& c = commande_;
    c.valeur1 = ParamToNiveau(P(kFm));
    c.vitesse = ParamToLowFreq(P(kVitesse));
    c.glisse1 = ParamToMilliSec(P(kGlisse(1)));
    c.glisse2 = ParamToMilliSec(P(kGlisse(2)));
    c.glisse3 = ParamToMilliSec(P(kGlisse(3)));
    c.glisse4 = ParamToMilliSec(P(kGlisse(4)));
    c.tenue = ParamToMilliSecDelaiSte(P(kTenue)) * kFacteurTenue;
    c.choixSequence = Douziemes(P(kTypeSortie4));
    if (P(kSynchroTempo) < 0.5f)
    {
        c.diviseurGauche = PasTempo(P(kVitesse));
        c.tempo = static_cast<float>(tempoHote_);
        c.synchroTempo = 1;
    }
    else
    {
        c.tempo = kTempoLibre;
        c.synchroTempo = 0;
    }
    c.optionSequence = FlagHaut(P(kDirection));
    Envoie(CodeZelk::kReglagesSequenceur);
}

void CKorvaner::GroupePasSequenceur(int, float, int pas)
{
    using namespace IndexSequenceur;
    ParamModZelk& c = commande_;
    c.pas = pas;
    c.optionPas2 = PasSuivant(P(kPasSuivant(pas)));
    c.optionPas3 = FlagBas(P(kLiaison(pas)));
    c.optionPas4 = FlagBas(P(kRepetition(pas)));
    c.optionPas1 = TronqueSature64(7.0f * P(kAttente(pas)) + 1.0f + 0.5f); // wait of 1..8
    c.valeurPas1 = 2.0f * P(kValeurPas(pas, 1)) - 1.0f;
    c.valeurPas2 = 2.0f * P(kValeurPas(pas, 2)) - 1.0f;
    c.valeurPas3 = 2.0f * P(kValeurPas(pas, 3)) - 1.0f;
    Envoie(CodeZelk::kPasSequenceur);
}

// A push button acts once when pressed and once when released; the latch
// remembers which it was last, so the repeated values of a held button (or a
// program load that sets it again) do nothing. Exactly 0.5 is neither.
void CKorvaner::GroupeBoutonSequenceur(int index, float value, int bouton)
{
    int64_t& verrou = verrousBoutons_[bouton];
    if (verrou == 0 && value > 0.5f)
        verrou = 1;
    else if (verrou == 1 && value < 0.5f)
        verrou = 0;
    else
        return;

    using namespace IndexSequenceur;
    if (index == kBoutonMarche)
    {
        Envoie(CodeZelk::kDepartSequenceur);
        return;
    }
    // The other buttons read as released in the record whatever was sent.
    programme_->valeurs[SlotParametre(index)] = 1.0f;
    ParamModZelk& c = commande_;
    if (index == kBoutonArret)
    {
        Envoie(CodeZelk::kArretSequenceur);
    }
    else if (index <= kBoutonRangee(3))
    {
        c.pas = index - kBoutonRangee(1);
        Envoie(CodeZelk::kLigneSequenceur);
    }
    else
    {
        c.pas = index - kBoutonPas(0);
        c.canal = kAucuneRangee;
        Envoie(CodeZelk::kPasEtLigneSequenceur);
    }
}

void CKorvaner::GroupeJoysticks(int, float, int)
{
    ParamModZelk& c = commande_;
    c.valeur1 = P(IndexJoystick::kAxe(1));
    c.valeur2 = P(IndexJoystick::kAxe(2));
    c.valeur3 = P(IndexJoystick::kAxe(3));
    c.valeur4 = P(IndexJoystick::kAxe(4));
    Envoie(CodeZelk::kPads);
}

void CKorvaner::GroupeSuiveur(int, float, int suiveur)
{
    const float plage = P(IndexSuiveur::kPlage(suiveur));
    ParamModZelk& c = commande_;
    c.valeur = FlagHaut(plage);
    c.tempsAttaque = ParamToMilliSecSuiveur(P(IndexSuiveur::kTemps(suiveur)));
    if (plage < 0.5f)
        c.tempsAttaque *= kFacteurSuiveurCourt;
    c.seuil = ParamTodBVol(P(IndexSuiveur::kSeuil(suiveur)));
    Envoie(CodeZelk::kSuiveur1 + (suiveur - 1));
}

void CKorvaner::GroupeSample(int, float, int sample)
{
    ParamModZelk& c = commande_;
    c.vitesse = ParamToLowFreq(P(IndexSample::kVitesse(sample))) * kFacteurHorlogeSample;
    c.tempsGlissando = ParamToMilliSec(P(IndexSample::kGlisse(sample)));
    c.option = FlagBas(P(IndexSample::kSortieTrigg(sample)));
    c.valeur1 = kProfondeurFmSample;
    Envoie(CodeZelk::kSample1 + (sample - 1));
}

void CKorvaner::GroupeDelaiTrigg(int, float, int)
{
    ParamModZelk& c = commande_;
    c.delaiTrigg1 = ParamToMilliSecDelai(P(IndexDelaiTrigg::kTemps(1)));
    c.delaiTrigg2 = ParamToMilliSecDelai(P(IndexDelaiTrigg::kTemps(2)));
    c.modeDelaiTrigg = Tiers(P(IndexDelaiTrigg::kMode));
    Envoie(CodeZelk::kTriggDelai);
}
