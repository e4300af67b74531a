// Parameter road, voices and keyboard: portamento, pitch bend and wheel,
// voice detune, play mode, voice count, master volume and tune, bend ranges,
// the reference tone and the four keyboard-follow zones.
#include "CodesZelk.h"
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "PriseMoteur.h"
#include "SelecteursRoute.h"
#include "ValueCurves.h"

namespace
{
// Of spread and drift, the one the detune knob does not drive gets this.
constexpr float kDesaccordFixe = 0.1f;
// The play mode in thirds, compared in single precision.
constexpr float kTiersF = static_cast<float>(1.0 / 3.0);
constexpr float kDeuxTiersF = static_cast<float>(2.0 / 3.0);
// The portamento choice of zone 4, whose first boundary sits at 0.5.
constexpr int kPortamentoZone4 = IndexZone::kPortamento(3);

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
    c.glissandoToujours = FlagBas(P(IndexJeu::kLegato));
    c.sansRetrigg = FlagHaut(P(IndexJeu::kRetrigg));
    c.actif = FlagHaut(P(IndexJeu::kPortamento));
    c.valeur = 0;
    c.tempsGlissando = ParamToMilliSec(P(IndexJeu::kTempsPortamento));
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
    const float desaccord = P(IndexJeu::kDesaccord);
    const bool mono = P(IndexJeu::kModeJeu) < kTiersF;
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
    commande_.accordage = ParamToFineTune(P(IndexJeu::kAccordGeneral));
    commande_.niveau = ParamTodBGain(P(IndexJeu::kVolumeGeneral));
    Envoie(CodeZelk::kVolumeGeneral);
}

void CKorvaner::GroupePlagesBend(int, float, int)
{
    commande_.plageBendOsc = BorneUnite(P(IndexJeu::kPlageBendOsc));
    commande_.baseBendFiltre = 15.0f * P(IndexJeu::kPlageBendFiltre) + 1.0f;
    Envoie(CodeZelk::kPlagesBend);
}

void CKorvaner::GroupeLa440(int index, float, int)
{
    commande_.valeur = FlagBas(P(index));
    Envoie(CodeZelk::kLa440);
}

void CKorvaner::GroupeZone(int, float, int zone)
{
    using namespace IndexZone;
    ParamModZelk& c = commande_;
    c.seuilZone = ParamToNote(P(kSeuil(zone)));
    c.pivotZone = ParamToNote(P(kPivot(zone)));
    c.penteZone = ParamToPenteFreq(P(kPente(zone)));
    c.triggBasZone = ParamToNote(P(kTriggBas(zone)));
    c.triggHautZone = ParamToNote(P(kTriggHaut(zone)));
    c.bendZone = ChoixZone(P(kBend(zone)), 1.0 / 3.0);
    const int portamento = kPortamento(zone);
    c.portamentoZone = ChoixZone(P(portamento), portamento == kPortamentoZone4 ? 0.5 : 1.0 / 3.0);
    Envoie(CodeZelk::kZone1 + zone);
}

// 1 to 12 voices over most of the knob, then 16 and 32. A value beyond 1
// keeps the count the engine last got; one below 0 (or NaN) still asks for a
// voice, since the engine cannot play with none.
void CKorvaner::GroupeNbrVoies(int, float, int)
{
    ParamModZelk& c = commande_;
    // Worked out for the release limit, which only a command no one sends reads.
    c.limiteRelease = TronqueSature64(static_cast<double>(63.0f * P(IndexJeu::kNotesRelease)) + 1.5);
    const int64_t n = TronqueSature64(static_cast<double>(P(IndexJeu::kNbrVoies)) * 13.0 + 0.5);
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
    // Off the audio thread (construction, a program load, a restore) the
    // voices' memory is committed before the engine hears the count, so the
    // program plays in full from its first block. On the audio thread the
    // engine plays what is committed and wakes the loader for the rest.
    if (!korvaner_fil::sAudio && moteur_)
        moteur_->EngageVoies(c.nbrVoies);
    Envoie(CodeZelk::kNbrVoies);
}
