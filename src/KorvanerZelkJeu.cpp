// Parameter road, voices and keyboard: portamento, pitch bend and wheel,
// voice detune, play mode, voice count, master volume and tune, bend ranges,
// the reference tone and the four keyboard-follow zones.
#include "CodesZelk.h"
#include "KorvanerZelk.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// Of spread and drift, the one the detune knob does not drive gets this.
constexpr float kDesaccordFixe = 0.1f;
// The play mode in thirds, compared in single precision.
constexpr float kTiersF = static_cast<float>(1.0 / 3.0);
constexpr float kDeuxTiersF = static_cast<float>(2.0 / 3.0);
// Index of the portamento choice of zone 4, whose first boundary sits at 0.5.
constexpr int kPortamentoZone4 = 494;

// Bend and portamento choices of a zone: the first third normal, the second
// inverted (bend) or in semitone steps (portamento), the last off.
int64_t ChoixZone(float x, double premiereBorne)
{
    const double d = x;
    return d < premiereBorne ? 1 : d < 2.0 / 3.0 ? 2 : 0;
}
} // namespace

void CKorvaner::GroupePortamento(int, float, int)
{
    ParamModZelk& c = commande_;
    c.glissandoToujours = FlagBas(P(382));
    c.sansRetrigg = FlagHaut(P(383));
    c.actif = FlagHaut(P(357));
    c.valeur = 0;
    c.tempsGlissando = ParamToMilliSec(P(160));
    Envoie(CodeZelk::kGlissando);
}

void CKorvaner::GroupeBend(int index, float, int)
{
    const float x = P(index);
    commande_.bend = x + x - 1.0f;
    Envoie(CodeZelk::kBend);
}

void CKorvaner::GroupeMolette(int index, float, int)
{
    commande_.molette = P(index);
    Envoie(CodeZelk::kMolette);
}

// In mono the detune knob drives the drift of oscillators and filters; in
// unison and poly it spreads the voices.
void CKorvaner::GroupeDesaccord(int, float, int)
{
    const float desaccord = P(315);
    const bool mono = P(381) < kTiersF;
    commande_.accordage = desaccord;
    Envoie(mono ? CodeZelk::kDerive : CodeZelk::kEtalementVoies);
    commande_.accordage = kDesaccordFixe;
    Envoie(mono ? CodeZelk::kEtalementVoies : CodeZelk::kDerive);
}

void CKorvaner::GroupeModeJeu(int index, float, int)
{
    const float x = P(index);
    commande_.modeJeu = x < kTiersF ? 0 : x < kDeuxTiersF ? 1 : 2;
    GroupeDesaccord(index, x, 0);
    Envoie(CodeZelk::kModeJeu);
}

void CKorvaner::GroupeVolumeGeneral(int, float, int)
{
    commande_.accordage = ParamToFineTune(P(343));
    commande_.niveau = ParamTodBGain(P(342));
    Envoie(CodeZelk::kVolumeGeneral);
}

void CKorvaner::GroupePlagesBend(int, float, int)
{
    commande_.plageBendOsc = BorneUnite(P(344));
    commande_.baseBendFiltre = 15.0f * P(345) + 1.0f;
    Envoie(CodeZelk::kPlagesBend);
}

void CKorvaner::GroupeLa440(int index, float, int)
{
    commande_.valeur = FlagBas(P(index));
    Envoie(CodeZelk::kLa440);
}

void CKorvaner::GroupeZone(int, float, int zone)
{
    const int b = 468 + 7 * zone;
    ParamModZelk& c = commande_;
    c.seuilZone = ParamToNote(P(b));
    c.pivotZone = ParamToNote(P(b + 2));
    c.penteZone = ParamToPenteFreq(P(b + 1));
    c.triggBasZone = ParamToNote(P(b + 3));
    c.triggHautZone = ParamToNote(P(b + 4));
    c.bendZone = ChoixZone(P(b + 6), 1.0 / 3.0);
    c.portamentoZone = ChoixZone(P(b + 5), b + 5 == kPortamentoZone4 ? 0.5 : 1.0 / 3.0);
    Envoie(CodeZelk::kZone1 + zone);
}

// 1 to 12 voices over most of the knob, then 16 and 32. A value beyond 1
// keeps the count the engine last got; one below 0 (or NaN) still asks for a
// voice, since the engine cannot play with none.
void CKorvaner::GroupeNbrVoies(int, float, int)
{
    ParamModZelk& c = commande_;
    // Worked out for the release limit, which only a command no one sends reads.
    c.limiteRelease = TronqueSature64(static_cast<double>(63.0f * P(523)) + 1.5);
    const int64_t n = TronqueSature64(static_cast<double>(P(798)) * 13.0 + 0.5);
    if (n <= 11)
        c.nbrVoies = n < 0 ? 1 : n + 1;
    else if (n == 12)
        c.nbrVoies = 16;
    else if (n == 13)
        c.nbrVoies = 32;
    // A value beyond 1 as the first count the road ever sends has no count of
    // its own to keep: the record's initial 0 would leave the engine with no
    // voice to render.
    if (c.nbrVoies < 1)
        c.nbrVoies = 1;
    Envoie(CodeZelk::kNbrVoies);
}
