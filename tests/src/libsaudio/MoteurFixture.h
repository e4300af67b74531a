#pragma once
// A voice engine for tests: initialised through the offline driver, with
// helpers that send notes the way the plug-in shell does, render blocks and
// build the small patches the tests need.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CModZelk.h"
#include "ConstantesTest.h"
#include "PiloteMoteur.h"

namespace moteurtest
{
// Jacks used by the test patches.
constexpr long kOsc1Scie = 0;
constexpr long kAdsr1Sortie = 49;
constexpr long kGateClavier = 77;
constexpr long kFin1 = 134;
constexpr long kExterneGauche = 136;  // output jack of the host's left input
constexpr long kExterneDroite = 137;
constexpr long kMolette = 83;  // output jack of the smoothed modulation wheel
constexpr long kFiltre1Coupure1 = 80;
constexpr long kFiltre1Entree = 84;
constexpr long kVca1Entree = 132;
constexpr long kVca2Entree = 133;
constexpr long kAdsr1Trigg = 136;
constexpr long kAdsr2Trigg = 137;
constexpr long kAdsr3Trigg = 138;

constexpr long kModeMono = 0;
constexpr long kModeUnisson = 1;
constexpr long kModePoly = 2;

class MoteurFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(P().Init(), 0); }

    // A fresh engine, for tests that run several scenarios.
    void Reinitialise()
    {
        pilote_ = std::make_unique<PiloteMoteur>();
        notes = ParamModZelk{};
        ASSERT_EQ(P().Init(), 0);
    }

    PiloteMoteur& P() { return *pilote_; }
    CModZelk& M() { return P().Moteur(); }
    ParamModZelk& R() { return P().Record(); }

    // Command 1 as the shell's TraitEvenement sends it.
    void NoteOn(long touche, long velocite = 100)
    {
        notes.note = touche;
        notes.valeur = 3;
        notes.velocite = velocite;
        M().Parametrage(&notes, 1);
    }
    void NoteOff(long touche)
    {
        notes.note = touche;
        notes.valeur = 4;
        notes.velocite = 0;
        M().Parametrage(&notes, 1);
    }

    // Renders blocks straight through the renderer; the last one stays in g, d.
    void Blocs(long n = 1)
    {
        for (long i = 0; i < n; ++i)
            M().Synthese(g, d);
    }

    void Voix(long mode, long nbr)
    {
        R().nbrVoies = nbr;
        P().Commande(101);
        R().modeJeu = mode;
        P().Commande(24);
    }

    // Zone 1 a semitone per key around key 60, without a low limit.
    void ZoneChromatique()
    {
        R().seuilZone = 0;
        R().pivotZone = 60;
        R().penteZone = 1.0f;
        R().triggBasZone = 64;
        R().triggHautZone = 64;
        R().portamentoZone = 1;
        R().bendZone = 1;
        P().Commande(27);
    }

    // Oscillator 1 at the played pitch (ratio 1), following zone 1.
    void Osc1AuClavier()
    {
        R().index = 0;
        R().zoneClavier = 1;
        R().largeur = 0.0f;  // a plain ramp: at width 0.5 the saw runs an octave up
        R().echelleQuartes = 0;
        R().transposition = 0.5f;
        R().gamme = 3;
        R().accordOsc = 0.5f;
        R().accordage = 1.0f;
        R().modeSynchro = 2;
        R().suiviClavier = 1;
        P().Commande(16);
    }

    // Envelope command 2..9 with fast segments and the given release.
    void Enveloppe(long code, float sustain = 0.8f, float releaseMs = 10.0f)
    {
        R().tempsAttaque = 0.5f;
        R().tempsSlop = 1.0f;
        R().tempsDecay = 20.0f;
        R().tempsRelease = releaseMs;
        R().niveauSlop = 1.0f;
        R().niveauSustain = sustain;
        R().constanteAdsr = 1;
        R().bouclage = 0;
        R().retrigg = 0;
        R().valeur = 0;
        P().Commande(code);
    }

    // Oscillator 1's saw through VCA1, ADSR1 on the key gate, bus 1 panned
    // centre at unity, VCA1 at 0 dB.
    void PatchScie(float releaseMs = 10.0f)
    {
        ZoneChromatique();
        Osc1AuClavier();
        Enveloppe(2, 0.8f, releaseMs);
        R().volumeVca = 0.0f;
        R().option = 0;
        P().Commande(66);
        P().Commande(67);
        R().panBus1 = 1.0f;
        R().panBus2 = 1.0f;
        P().Commande(60);
        P().Commande(61);
        P().Cable(kGateClavier, kAdsr1Trigg);
        P().Cable(kOsc1Scie, kVca1Entree);
    }

    // Renders n samples through the driver's host loop, after what was rendered before.
    void Rend(std::vector<float>& gauche, std::vector<float>& droite, long n, long tampon = 256)
    {
        gauche.assign(static_cast<size_t>(n), 0.0f);
        droite.assign(static_cast<size_t>(n), 0.0f);
        P().Rend(gauche.data(), droite.data(), n, tampon);
    }

    // Word of the trigger record of an engine trigger output, for a voice slot.
    int64_t Mot(long type, long voie, long mot = 0) { return M().SortieTrigger(type)[voie].adrFlux[mot]; }
    long Gate(long voie) { return static_cast<long>(Mot(SortiesMoteur::kTypeGate, voie)); }

    std::unique_ptr<PiloteMoteur> pilote_ = std::make_unique<PiloteMoteur>();
    ParamModZelk notes{};
    float g[kBloc] = {};
    float d[kBloc] = {};
};

inline bool ToutZero(const std::vector<float>& v, long debut = 0)
{
    for (size_t i = static_cast<size_t>(debut); i < v.size(); ++i)
        if (v[i] != 0.0f)
            return false;
    return true;
}
}  // namespace moteurtest
