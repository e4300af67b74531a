// Parameter road, oscillators 1 to 9: pitch and shape settings, the five FM
// and two PWM amounts, the sequencer chord row.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// The six-way selectors of the oscillator (range, keyboard follow): sixths
// of 0..1, the middle boundary 0.5 compared in single precision.
int64_t Sixiemes(float x)
{
    const double d = x;
    if (d < 1.0 / 6.0)
        return 0;
    if (d < 1.0 / 3.0)
        return 1;
    if (x < 0.5f)
        return 2;
    if (d < 2.0 / 3.0)
        return 3;
    return d < 5.0 / 6.0 ? 4 : 5;
}

constexpr int64_t kSynchroMarche = 1;
constexpr int64_t kSynchroArret = 2;
} // namespace

void CKorvaner::GroupeOscillateur(int, float, int k)
{
    using namespace IndexOscillateur;
    ParamModZelk& c = commande_;
    c.index = k;
    c.largeur = ParamToWidth(P(kLargeur(k)));
    c.accordage = ParamToFineTune(P(kAccordFin(k)));
    c.transposition = BorneUnite(P(kTransposition(k)));
    c.accordOsc = BorneUnite(P(kAccord(k)));
    c.gamme = Sixiemes(P(kGamme(k)));
    // The low-frequency range widens the fine-tune knob to 1/32..32.
    if (c.gamme == 0)
        c.accordage = ParamToFineTuneLfo(P(kAccordFin(k)));
    c.echelleQuartes = FlagBas(P(kQuartes(k)));
    c.modeSynchro = P(kSynchro(k)) < 0.5f ? kSynchroArret : kSynchroMarche;
    // The lowest keyboard-follow position lets the oscillator run free and
    // keeps whatever zone the record last carried; the others are "keyboard
    // without a zone" and zones 1 to 4.
    const int64_t suivi = Sixiemes(P(kSuiviClavier(k)));
    c.suiviClavier = suivi == 0 ? 0 : 1;
    if (suivi > 0)
        c.zoneClavier = suivi - 1;
    Envoie(CodeZelk::kOscillateur);
}

void CKorvaner::GroupeFmOscillateur(int, float, int k)
{
    using IndexOscillateur::kFm;
    ParamModZelk& c = commande_;
    c.index = k;
    c.valeur1 = ParamToNiveau(P(kFm(k, 1)));
    c.valeur2 = ParamToNiveau(P(kFm(k, 2)));
    c.valeur3 = ParamToNiveau(P(kFm(k, 3)));
    c.valeur4 = ParamToNiveau(P(kFm(k, 4)));
    c.valeur5 = ParamToNiveau(P(kFm(k, 5)));
    Envoie(CodeZelk::kProfondeursFmOsc);
}

void CKorvaner::GroupePwmOscillateur(int, float, int k)
{
    ParamModZelk& c = commande_;
    c.index = k;
    c.valeur1 = ParamToNiveau(P(IndexOscillateur::kPwm(k, 1)));
    c.valeur2 = ParamToNiveau(P(IndexOscillateur::kPwm(k, 2)));
    Envoie(CodeZelk::kProfondeursPwmOsc);
}

void CKorvaner::GroupeRangeeOscillateur(int index, float, int k)
{
    commande_.index = k;
    commande_.rangeeAccord = Cinquiemes(P(index));
    Envoie(CodeZelk::kRangeeOscillateur);
}
