// Voice allocation and play modes: which slot a note takes, what note-off,
// the pedal and the mono stack do, and how the voice count reaches the rack.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MoteurFixture.h"

using namespace moteurtest;

namespace
{
// One step of a scenario.
enum Op
{
    On,         // note-on of key a; the slot it takes must be b (-1: not checked)
    Off,        // note-off of key a
    Bloc,       // render a blocks
    Pedale,     // sustain pedal to a
    GateVoie,   // the key gate of slot a must be b
    Release,    // the key-release trigger of slot a must be b
    Marque,     // the retrigger mark of slot a's key gate must be b
    Touche,     // noteVoie of slot a must be b
    Glisse,     // glided key of slot a must be b
    Profondeur  // the mono stack must hold a entries
};

struct Pas
{
    Op op;
    long a;
    long b = -1;
};

struct Scenario
{
    const char* nom;
    long mode;
    long nbrVoies;
    long sansRetrigg;
    std::vector<Pas> pas;
};

class CModZelkVoixTest : public MoteurFixture
{
protected:
    // The slot a note-on took: the only one whose velocity it wrote.
    long NoteOnSlot(long touche)
    {
        for (float& v : M().veloVoie)
            v = -1.0f;
        NoteOn(touche);
        long slot = -1;
        for (long v = 0; v < kNbrVoiesMax; ++v)
            if (M().veloVoie[v] != -1.0f)
            {
                EXPECT_EQ(slot, -1) << "one note wrote two slots";
                slot = v;
            }
        return slot;
    }

    void Joue(const Scenario& s)
    {
        Voix(s.mode, s.nbrVoies);
        R().glissandoToujours = 0;
        R().sansRetrigg = s.sansRetrigg;
        R().actif = 1;
        R().tempsGlissando = 0.0f;
        P().Commande(31);
        long i = 0;
        for (const Pas& p : s.pas)
        {
            SCOPED_TRACE(std::string(s.nom) + ", step " + std::to_string(i++));
            switch (p.op)
            {
            case On:
            {
                const long slot = s.mode == kModePoly ? NoteOnSlot(p.a) : (NoteOn(p.a), 0L);
                if (p.b >= 0)
                {
                    EXPECT_EQ(slot, p.b);
                }
                break;
            }
            case Off:
                NoteOff(p.a);
                break;
            case Bloc:
                Blocs(p.a);
                break;
            case Pedale:
                R().valeur = p.a;
                P().Commande(112);
                break;
            case GateVoie:
                EXPECT_EQ(Mot(SortiesMoteur::kTypeGate, p.a), p.b);
                break;
            case Release:
                EXPECT_EQ(Mot(SortiesMoteur::kTypeRelease, p.a), p.b);
                break;
            case Marque:
                EXPECT_EQ(Mot(SortiesMoteur::kTypeGate, p.a, kMotRetrigg), p.b);
                break;
            case Touche:
                EXPECT_EQ(M().noteVoie[p.a], p.b);
                break;
            case Glisse:
                EXPECT_EQ(M().noteGlissee[p.a], static_cast<float>(p.b));
                break;
            case Profondeur:
                EXPECT_EQ(M().profondeurPile, p.a);
                break;
            }
        }
    }
};
}  // namespace

TEST_F(CModZelkVoixTest, AllocationScenarios)
{
    const Scenario scenarios[] = {
        {"poly: idle slots in order, then the oldest held note is stolen",
         kModePoly, 4, 1,
         {{On, 60, 0}, {Bloc, 1}, {On, 62, 1}, {Bloc, 1}, {On, 64, 2}, {Bloc, 1}, {On, 65, 3}, {Bloc, 1},
          {On, 67, 0}, {Marque, 0, 1}, {Touche, 0, 67}}},
        {"poly: an idle slot before a ringing one; the same key reclaims its slot once enough ring",
         kModePoly, 4, 1,
         {{On, 60, 0}, {On, 62, 1}, {Bloc, 2}, {Off, 60}, {Off, 62}, {Bloc, 2},
          {On, 64, 2}, {On, 65, 3}, {Bloc, 2}, {Off, 64}, {Off, 65}, {Bloc, 1},
          {On, 60, 0}}},
        // Slots 0 and 1 released together tie on release age, so the lower
        // slot would win on age alone: key 62 must find its own slot.
        {"poly: the same key wins over an equally long release in a lower slot",
         kModePoly, 4, 1,
         {{On, 60, 0}, {On, 62, 1}, {Bloc, 2}, {On, 64, 2}, {On, 65, 3}, {Bloc, 2}, {Off, 60}, {Off, 62},
          {Off, 64}, {Off, 65}, {Bloc, 2}, {On, 62, 1}}},
        {"poly: held notes are stolen oldest first, not lowest slot first",
         kModePoly, 4, 1,
         {{On, 60, 0}, {Bloc, 1}, {On, 62, 1}, {Bloc, 1}, {On, 64, 2}, {Bloc, 1}, {On, 65, 3}, {Bloc, 1},
          {On, 67, 0}, {Bloc, 1}, {On, 69, 1}}},
        {"poly: every candidate rings, the longest release wins even in a higher slot",
         kModePoly, 2, 1,
         {{On, 60, 0}, {On, 62, 1}, {Bloc, 1}, {Off, 62}, {Bloc, 3}, {Off, 60}, {Bloc, 1}, {On, 70, 1}}},
        {"poly: with fewer candidates than the limit a key that rang still gets a fresh slot",
         kModePoly, 4, 1,
         {{On, 60, 0}, {Bloc, 2}, {Off, 60}, {Bloc, 2}, {On, 60, 1}}},
        {"poly: every candidate rings, none with the key: the longest release wins",
         kModePoly, 2, 1,
         {{On, 60, 0}, {Bloc, 1}, {On, 62, 1}, {Bloc, 1}, {Off, 60}, {Bloc, 3}, {Off, 62}, {Bloc, 1},
          {On, 70, 0}}},
        {"poly, one voice: every note restrikes slot 0 and the earlier key's note-off does nothing",
         kModePoly, 1, 1,
         {{On, 60, 0}, {Bloc, 1}, {Marque, 0, 0}, {On, 62, 0}, {Marque, 0, 1}, {Off, 60}, {GateVoie, 0, 1},
          {Touche, 0, 62}, {Off, 62}, {GateVoie, 0, 0}}},
        {"poly: only the last key up strikes the release trigger",
         kModePoly, 4, 1,
         {{On, 60, 0}, {On, 62, 1}, {Bloc, 1}, {Off, 60}, {GateVoie, 0, 0}, {Release, 0, 0}, {Touche, 0, 60},
          {Off, 62}, {Release, 1, 1}}},
        {"poly: the pedal holds released keys and lets them go together",
         kModePoly, 4, 1,
         {{Pedale, 1}, {On, 60, 0}, {On, 64, 1}, {Bloc, 1}, {Off, 60}, {GateVoie, 0, 1}, {Pedale, 0},
          {GateVoie, 0, 0}, {Release, 0, 1}, {GateVoie, 1, 1}}},
        {"mono: held keys return in order without a retrigger",
         kModeMono, 1, 0,
         {{On, 60}, {Bloc, 1}, {On, 64}, {Bloc, 1}, {On, 67}, {Bloc, 1}, {Touche, 0, 67}, {Profondeur, 2},
          {Off, 67}, {Touche, 0, 64}, {Marque, 0, 0}, {GateVoie, 0, 1}, {Off, 64}, {Touche, 0, 60},
          {Profondeur, 0}, {GateVoie, 0, 1}, {Off, 60}, {GateVoie, 0, 0}, {Release, 0, 1}}},
        {"mono: a released held key leaves the stack; a key pressed twice is popped once",
         kModeMono, 1, 0,
         {{On, 60}, {Bloc, 1}, {On, 64}, {Bloc, 1}, {On, 67}, {Bloc, 1}, {Off, 60}, {Profondeur, 1},
          {On, 67}, {Profondeur, 2}, {Off, 67}, {Touche, 0, 67}, {Profondeur, 1}, {Off, 67}, {Touche, 0, 64}}},
        {"mono: a legato key restrikes the gate unless retriggering is off",
         kModeMono, 1, 0,
         {{On, 60}, {Bloc, 1}, {Marque, 0, 0}, {On, 62}, {Marque, 0, 1}}},
        {"mono without retrigger: a legato key only changes the pitch",
         kModeMono, 1, 1,
         {{On, 60}, {Bloc, 1}, {On, 62}, {Marque, 0, 0}, {Touche, 0, 62}}},
        {"mono: the pedal keeps the gate and the note after the last key",
         kModeMono, 1, 0,
         {{Pedale, 1}, {On, 60}, {Bloc, 1}, {Off, 60}, {GateVoie, 0, 1}, {Touche, 0, 60}}},
        {"unison: every slot plays the key",
         kModeUnisson, 8, 0,
         {{On, 50}, {GateVoie, 0, 1}, {GateVoie, 7, 1}, {Touche, 7, 50}, {Bloc, 1}, {On, 53}, {Touche, 4, 53},
          {Off, 53}, {Touche, 4, 50}, {Off, 50}, {GateVoie, 5, 0}, {Touche, 5, -1}}},
        {"keys outside 21..127 are clamped",
         kModePoly, 4, 1,
         {{On, 5, 0}, {Touche, 0, 21}, {On, 300, 1}, {Touche, 1, 127}, {Off, 0}, {GateVoie, 0, 0}}},
    };
    for (const Scenario& s : scenarios)
    {
        // A fresh engine per scenario; the envelopes ring long enough to be candidates.
        Reinitialise();
        PatchScie(200.0f);
        Joue(s);
    }
}

TEST_F(CModZelkVoixTest, MonoStackStopsAtThirtyEntries)
{
    PatchScie();
    Voix(kModeMono, 1);
    R().sansRetrigg = 0;
    P().Commande(31);
    NoteOn(30);
    Blocs(1);
    for (long k = 1; k <= 32; ++k)
    {
        NoteOn(30 + k);
        Blocs(1);
    }
    EXPECT_EQ(M().profondeurPile, 30);
    for (long i = 0; i < 30; ++i)
        EXPECT_EQ(M().pileNotes[i], 30 + i) << i;
    EXPECT_EQ(M().pileNotes[30], 61) << "key 32 overwrote key 31";
    EXPECT_EQ(M().noteVoie[0], 62) << "the voice plays key 33";
}

TEST_F(CModZelkVoixTest, VelocityTable)
{
    PatchScie();
    Voix(kModeMono, 1);
    const struct
    {
        long velocite;
        float valeur;
    } cas[] = {{127, 1.0f}, {126, 1.0f}, {1, 2.0f / 127.0f}, {0, 1.0f / 127.0f}, {-5, 1.0f / 127.0f}, {500, 1.0f}};
    BufferAudio* sortie = M().GetAdrOutput(SortiesMoteur::kTypeVelocite, 0);
    for (const auto& c : cas)
    {
        NoteOn(60, c.velocite);
        EXPECT_FLOAT_EQ(M().veloVoie[0], c.valeur) << c.velocite;
        // The whole buffer, guard included, carries the value.
        EXPECT_EQ(sortie->adrEch[-sortie->nbrEchGarde], M().veloVoie[0]);
        EXPECT_EQ(sortie->adrEch[kBloc - 1], M().veloVoie[0]);
        NoteOff(60);
    }
}

TEST_F(CModZelkVoixTest, PlayModesAndVoiceCounts)
{
    PatchScie();
    Voix(kModePoly, 6);
    EXPECT_EQ(M().nbrVoiesActives, 6);
    EXPECT_EQ(M().limiteRelease, 5);
    EXPECT_EQ(M().adsr[0].NbrVoies(), 6);
    EXPECT_EQ(M().vca[1].NbrVoies(), 6);

    // Mono runs one voice; the polyphony waits for the next mode change.
    Voix(kModeMono, 4);
    R().nbrVoies = 40;
    P().Commande(101);
    EXPECT_EQ(M().nbrVoiesPoly, 32);
    EXPECT_EQ(M().nbrVoiesActives, 1);
    EXPECT_EQ(M().modeMono, 1);
    EXPECT_EQ(M().modePoly, 0);
    R().modeJeu = kModeUnisson;
    P().Commande(24);
    EXPECT_EQ(M().nbrVoiesActives, 32);
    EXPECT_EQ(M().adsr[0].NbrVoies(), 32);

    // An unknown mode changes no flag but releases every slot and the stack.
    NoteOn(60);
    NoteOn(62);
    EXPECT_EQ(M().profondeurPile, 1);
    R().modeJeu = 7;
    P().Commande(24);
    EXPECT_EQ(M().modeUnisson, 1);
    EXPECT_EQ(M().modeMono, 1);
    EXPECT_EQ(M().profondeurPile, 0);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        EXPECT_EQ(Gate(v), 0);
        EXPECT_EQ(M().noteVoie[v], -1);
    }
    EXPECT_EQ(Mot(SortiesMoteur::kTypeRelease, 31), 1);
}

TEST_F(CModZelkVoixTest, AftertouchReachesSoundingVoicesOnly)
{
    PatchScie();
    Voix(kModePoly, 4);
    NoteOn(60);
    NoteOn(64);
    Blocs(1);
    R().pression = 0.5f;
    R().note = 64;
    P().Commande(41);
    EXPECT_EQ(M().pressionCible[1], 0.5f);
    EXPECT_EQ(M().pressionCible[0], 0.0f);
    R().pression = 0.25f;
    R().note = -1;  // channel pressure
    P().Commande(41);
    EXPECT_EQ(M().pressionCible[0], 0.25f);
    EXPECT_EQ(M().pressionCible[1], 0.25f);
    EXPECT_EQ(M().pressionCible[2], 0.0f) << "an idle voice takes no pressure";

    // The smoothed value takes one step of the 3 ms coefficient per block.
    BufferAudio* sortie = M().GetAdrOutput(SortiesMoteur::kTypePression, 0);
    const double c = M().coef3ms;
    for (int bloc = 1; bloc <= 200; ++bloc)
    {
        Blocs(1);
        ASSERT_NEAR(sortie->adrEch[0], 0.25 * (1.0 - std::pow(1.0 - c, bloc)), 1e-6) << bloc;
        ASSERT_EQ(sortie->adrEch[kBloc - 1], sortie->adrEch[0]);
    }
}

// Key -1 is the all-notes-off of the shell and of the panic: every slot lets
// go in every play mode, whatever the pedal says.
TEST_F(CModZelkVoixTest, NoteOffOfKeyMinusOneReleasesEverything)
{
    for (long mode : {kModePoly, kModeMono, kModeUnisson})
    {
        SCOPED_TRACE(mode);
        Reinitialise();
        PatchScie();
        Voix(mode, 4);
        R().valeur = 1;
        P().Commande(112);
        NoteOn(60);
        NoteOn(67);
        Blocs(1);
        NoteOff(-1);
        EXPECT_EQ(M().sustain, 0);
        EXPECT_EQ(M().profondeurPile, 0);
        for (long v = 0; v < kNbrVoiesMax; ++v)
        {
            EXPECT_EQ(Gate(v), 0) << v;
            EXPECT_EQ(M().toucheTenue[v], 0) << v;
            EXPECT_EQ(Mot(SortiesMoteur::kTypeRelease, v), 1) << v;
        }
        Blocs(150);
        for (long v = 0; v < M().nbrVoiesActives; ++v)
            EXPECT_EQ(M().etatVoie[v], kEtatVoieRepos) << v;
    }
}
