// Parameter road, oscillators 1 to 9: pitch and shape settings, the five FM
// and two PWM amounts, the sequencer chord row.
#include "CodesZelk.h"
#include "KorvanerZelk.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// First knob of oscillator k (0..8); its eleven knobs follow.
constexpr int PremierBouton(int k) { return 61 + 11 * k; }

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
    const int b = PremierBouton(k);
    ParamModZelk& c = commande_;
    c.index = k;
    c.largeur = ParamToWidth(P(b));
    c.accordage = ParamToFineTune(P(b + 1));
    c.transposition = BorneUnite(P(b + 2));
    c.accordOsc = BorneUnite(P(b + 3));
    c.gamme = Sixiemes(P(391 + k));
    // The low-frequency range widens the fine-tune knob to 1/32..32.
    if (c.gamme == 0)
        c.accordage = ParamToFineTuneLfo(P(b + 1));
    c.echelleQuartes = FlagBas(P(498 + 3 * k));
    c.modeSynchro = P(400 + k) < 0.5f ? kSynchroArret : kSynchroMarche;
    // The lowest keyboard-follow position lets the oscillator run free and
    // keeps whatever zone the record last carried; the others are "keyboard
    // without a zone" and zones 1 to 4.
    const int64_t suivi = Sixiemes(P(496 + 3 * k));
    c.suiviClavier = suivi == 0 ? 0 : 1;
    if (suivi > 0)
        c.zoneClavier = suivi - 1;
    Envoie(CodeZelk::kOscillateur);
}

void CKorvaner::GroupeFmOscillateur(int, float, int k)
{
    const int b = PremierBouton(k);
    ParamModZelk& c = commande_;
    c.index = k;
    c.valeur1 = ParamToNiveau(P(b + 4));
    c.valeur2 = ParamToNiveau(P(b + 5));
    c.valeur3 = ParamToNiveau(P(b + 6));
    c.valeur4 = ParamToNiveau(P(b + 7));
    c.valeur5 = ParamToNiveau(P(b + 8));
    Envoie(CodeZelk::kProfondeursFmOsc);
}

void CKorvaner::GroupePwmOscillateur(int, float, int k)
{
    const int b = PremierBouton(k);
    ParamModZelk& c = commande_;
    c.index = k;
    c.valeur1 = ParamToNiveau(P(b + 9));
    c.valeur2 = ParamToNiveau(P(b + 10));
    Envoie(CodeZelk::kProfondeursPwmOsc);
}

void CKorvaner::GroupeRangeeOscillateur(int index, float, int k)
{
    commande_.index = k;
    commande_.rangeeAccord = Cinquiemes(P(index));
    Envoie(CodeZelk::kRangeeOscillateur);
}
