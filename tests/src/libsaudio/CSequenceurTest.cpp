/*
 * Tests an eight-step sequencer with three rows per step, four value outputs, a trigger output and
 * a gate output per step. The fixture starts three voices with an almost still internal clock, so
 * steps move only at a start or on a clock-input tick. It chains each step to the next in a loop
 * and takes the outputs, which keeps the sequencer running. Fake trigger sources are written word
 * by word before each GestionSequenceur block, and GetPasCourant reports the 0-based current step.
 * Table-driven tests call SetUp and TearDown themselves for each case, so every case starts from a
 * fresh Init.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CSequenceur.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SourceBloc.h"

namespace
{
constexpr long kVoies = 3;
constexpr float kLent = 0.001f;  // Hz: the internal clock ticks only at a start

// Each step and row gets a distinct value, so an output identifies what it carries: for example,
// step index 2, row 1 gives 0.1 + 0.3 + 0.02 = 0.42.
float Ligne(long pas, long ligne) { return 0.1f + 0.3f * ligne + 0.01f * pas; }

// A trigger source: one record per slot, as an engine or LFO trigger output.
// Another type keeps the records' words, so that a reader must go by the type.
struct SourceTrigg : SourcePort
{
    // The base always lays out trigger records, and only the declared typeFlux of each slot is
    // replaced. A non-trigger source therefore still holds the same words.
    explicit SourceTrigg(long typeFlux = kFluxTrigger) : SourcePort(kFluxTrigger, 1, 1)
    {
        for (auto& s : slots)
            s->buffer.typeFlux = typeFlux;
    }
    // The tests show the word meanings: word 1 rising ticks once, word 4 held high ticks in every
    // block, and word 0 alone does nothing.
    void Ecrit(int64_t mot0, int64_t mot1, int64_t mot4, long voie = 0)
    {
        int64_t* mots = Buffer(voie)->adrFlux;
        mots[0] = mot0;
        mots[1] = mot1;
        mots[4] = mot4;
    }
};

// A block-rate value shared by every voice.
struct SourceValeur : SourceBloc
{
    SourceValeur()
    {
        buffer.lente = 1;
        buffer.sourceCommune = 1;
    }
};

class CSequenceurTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The parameters are reset because the looping tests call SetUp again on the same fixture.
        param = ParamSequenceur{};
        param.nbrVoies = kVoies;
        param.nbrEchSynthese = kBloc;
        param.nbrEchGarde = kGarde;
        seq.Init(&param, CSequenceur::kCodeNbrVoies, kFe);
        param.rate = kLent;
        param.modeSortie4 = 11;
        Reglages();
        for (long k = 0; k < CSequenceur::kNbrPas; ++k)
            Pas(k, 1, (k + 1) % CSequenceur::kNbrPas);
        // Taking these outputs gives the sequencer users. Without them it stands still, as the
        // last-but-one test shows.
        trigg = seq.GetAdrOutput(CSequenceur::kPortTrigg, 0);
        for (long i = 0; i < 4; ++i)
            sorties[i] = seq.GetAdrOutput(CSequenceur::kPortSortie1 + i, 0);
        for (long k = 0; k < CSequenceur::kNbrPas; ++k)
            gates[k] = seq.GetAdrOutput(CSequenceur::kPortGatePas1 + k, 0);
    }
    void TearDown() override { seq.Fin(); }

    void Reglages() { seq.Parametrage(&param, CSequenceur::kCodeReglages); }
    void Pas(long k, long duree, long suivant, long liaison = 0, long repetition = 0)
    {
        param.numPas = k;
        param.ligne1 = Ligne(k, 0);
        param.ligne2 = Ligne(k, 1);
        param.ligne3 = Ligne(k, 2);
        param.duree = duree;
        param.pasSuivant = suivant;
        param.liaison = liaison;
        param.repetition = repetition;
        seq.Parametrage(&param, CSequenceur::kCodePas);
    }
    void Commande(long code, long numPas = 0)
    {
        param.numPas = numPas;
        seq.Parametrage(&param, code);
    }
    void Branche(long port, SourceTrigg& source)
    {
        // The same source is attached to every voice slot up to kNbrVoiesMax, although only slot
        // 0's record is read.
        for (long v = 0; v < kNbrVoiesMax; ++v)
            seq.SetAdrBufferTrigg(port, source.Buffer(v), v);
    }
    long Pas1() const { return seq.GetPasCourant() + 1; }

    // Counts the blocks until the current step changes.
    long BlocsJusquAuPasSuivant(long maximum)
    {
        const long depart = seq.GetPasCourant();
        for (long n = 1; n <= maximum; ++n)
        {
            seq.GestionSequenceur();
            if (seq.GetPasCourant() != depart)
                return n;
        }
        // -1 means the step did not change within maximum blocks.
        return -1;
    }

    // Plays a string of block events: 'S' start command, 'X' stop command,
    // 'T' a clock-input tick, '.' nothing. Returns the step (1..8) after each
    // block and the blocks in which the trigger output went high.
    void Joue(const std::string& evenements, std::string& pasJoues, std::string& fronts)
    {
        SourceTrigg horloge;
        Branche(CSequenceur::kPortHorloge, horloge);
        pasJoues.clear();
        fronts.clear();
        // The edge detector starts from the current trigger level, so a trigger already high is
        // not counted as a new rise.
        int64_t avant = trigg->adrFlux[0];
        for (char e : evenements)
        {
            if (e == 'S')
                Commande(CSequenceur::kCodeDepart);
            if (e == 'X')
                Commande(CSequenceur::kCodeArret);
            // A 'T' raises words 1 and 4 for that block. Any other event lowers them, so the next
            // 'T' is a fresh rising edge.
            horloge.Ecrit(0, e == 'T', e == 'T');
            seq.GestionSequenceur();
            pasJoues += static_cast<char>('0' + Pas1());
            fronts += trigg->adrFlux[0] == 1 && avant == 0 ? '1' : '.';
            avant = trigg->adrFlux[0];
        }
    }

    ParamSequenceur param;
    CSequenceur seq;
    BufferAudio* trigg = nullptr;
    BufferAudio* sorties[4] = {};
    BufferAudio* gates[CSequenceur::kNbrPas] = {};
};
}  // namespace

TEST_F(CSequenceurTest, ScenariosPlayTheirStepsPerBlock)
{
    struct ReglagePas
    {
        long pas, duree, suivant, liaison, repetition;
    };
    struct Scenario
    {
        const char* nom;
        std::vector<ReglagePas> pas;  // sent in order after the plain 1..8 loop
        long allerRetour;
        float rate;
        std::string evenements;
        std::string pasAttendus;
        std::string frontsAttendus;  // empty: not checked
    };
    // Example: "step 2 lasts three ticks" plays S on step 1, the first T moves to 2, two more Ts
    // stay on 2, and the next two Ts give 3 and 4, so 122234. After an end marker the step reads 8
    // until a start.
    const Scenario scenarios[] = {
        {"plain order, step 1 in the start block", {}, 0, kLent, "STTTTTTTTT", "1234567812", ""},
        {"back and forth, each end once", {}, 1, kLent, "STTTTTTTTTTTTTTTTT", "123456787654321234", ""},
        {"end marker on step 4, restart at step 1", {{3, 1, -1, 0, 0}}, 0, kLent, "STTTT...STT", "12348888123", ""},
        {"successor jumps from 1 to 5", {{0, 1, 4, 0, 0}}, 0, kLent, "STTT", "1567", ""},
        {"step 2 lasts three ticks", {{1, 3, 2, 0, 0}}, 0, kLent, "STTTTT", "122234", ""},
        {"clock input ticks while stopped", {}, 0, kLent, "TTT..T", "123334", ""},
        {"stop keeps the step, the clock input still ticks", {}, 0, kLent, "STXT.T", "122334", ""},
        {"fast internal clock: one tick per block", {}, 0, 5000.0f, "S.........", "1234567812", ""},
        {"fast clock and clock input: still one tick", {}, 0, 5000.0f, "STTT", "1234", ""},
        {"fast clock stops on command", {}, 0, 5000.0f, "S...X...", "12344444", ""},
        // Step 4 is left without a predecessor after these edits; rebuilt from
        // its starting value it still leads a backward run to step 3.
        {"predecessors rebuilt from scratch",
         {{2, 1, 4, 0, 0}, {5, 1, 3, 0, 0}, {5, 1, 6, 0, 0}},
         1,
         kLent,
         "STTTTTTTTTTTTTT",
         "123567876543212",
         ""},
        {"plain trigger per step", {}, 0, kLent, "S...T...T...", "111122223333", "1...1...1..."},
        {"long step fires once", {{1, 3, 2, 0, 0}}, 0, kLent, "S...T...T...T...T...", "11112222222222223333",
         "1...1...........1..."},
        {"long step with repeat fires on each tick", {{1, 3, 2, 0, 1}}, 0, kLent, "S...T...T...T...T...",
         "11112222222222223333", "1...1...1...1...1..."},
        {"tied step: the next starts silently", {{1, 1, 2, 1, 0}}, 0, kLent, "S...T...T...T...", "1111222233334444",
         "1...1.......1..."},
        {"end marker fires a last trigger", {{1, 1, -1, 0, 0}}, 0, kLent, "S...T...T.......S...",
         "11112222888888881111", "1...1...1.......1..."},
    };
    for (const Scenario& s : scenarios)
    {
        // Each case reinitialises the fixture, so steps and settings from the previous case do not
        // carry over.
        SetUp();
        param.allerRetour = s.allerRetour;
        param.rate = s.rate;
        Reglages();
        for (const ReglagePas& p : s.pas)
            Pas(p.pas, p.duree, p.suivant, p.liaison, p.repetition);
        std::string pasJoues, fronts;
        Joue(s.evenements, pasJoues, fronts);
        EXPECT_EQ(pasJoues, s.pasAttendus) << s.nom;
        if (!s.frontsAttendus.empty())
        {
            EXPECT_EQ(fronts, s.frontsAttendus) << s.nom;
        }
        TearDown();
    }
}

TEST_F(CSequenceurTest, InternalClockTicksAtItsRate)
{
    struct Cas
    {
        long sync;
        float tempo;
        long rapport;
        float rate;
        long blocsAttendus;  // from the start block to step 2
    };
    // 0.9977 ms per block: 100 ms is reached in the 101st block.
    const Cas cas[] = {
        {0, 120.0f, 0, 10.0f, 101},
        {1, 120.0f, 2, 10.0f, 251},    // 4 Hz
        {1, 120.0f, -4, 10.0f, 2005},  // 0.5 Hz
        {1, 120.0f, 0, 10.0f, -1},     // 1e-5 Hz: not within a minute
    };
    for (const Cas& c : cas)
    {
        SetUp();
        param.syncTempo = c.sync;
        param.tempo = c.tempo;
        param.rapportTempo = c.rapport;
        param.rate = c.rate;
        Reglages();
        Commande(CSequenceur::kCodeDepart);
        seq.GestionSequenceur();
        ASSERT_EQ(Pas1(), 1);
        // 60000 blocks are about 60 seconds.
        EXPECT_EQ(BlocsJusquAuPasSuivant(60000), c.blocsAttendus) << "sync " << c.sync << " ratio " << c.rapport;
        TearDown();
    }
}

TEST_F(CSequenceurTest, ClockRateModulationIsSixOctavesPerUnit)
{
    struct Cas
    {
        bool branche;
        float m, profondeur;
        double ticksParSeconde;
    };
    // The rate is 10 Hz times 64 to the power m x depth. m = 1 and depth 0.5 give 64^0.5 = 8, so
    // 80 Hz, and m = -1 gives 10/64 Hz. An unplugged input acts as m = 0.
    const Cas cas[] = {
        {false, 0.0f, 1.0f, 10.0},
        {true, 0.0f, 1.0f, 10.0},
        {true, 1.0f, 1.0f, 640.0},
        {true, 1.0f, 0.5f, 80.0},
        {true, -1.0f, 1.0f, 10.0 / 64.0},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        SourceValeur mod;
        mod.Constante(c.m);
        if (c.branche)
            for (long v = 0; v < kNbrVoiesMax; ++v)
                seq.SetAdrBufferModulation(&mod.buffer, v);
        param.rate = 10.0f;
        param.amountFM = c.profondeur;
        Reglages();
        Commande(CSequenceur::kCodeDepart);
        seq.GestionSequenceur();
        EXPECT_EQ(Pas1(), 1) << "the start block plays step 1, whatever the modulation";
        long ticks = 0;
        // 10023 blocks of 44 samples at 44100 Hz make about 10.0 s.
        const long blocs = 10023;  // 10 s
        for (long i = 0; i < blocs; ++i)
        {
            const long avant = seq.GetPasCourant();
            seq.GestionSequenceur();
            ticks += seq.GetPasCourant() != avant;
        }
        // The tolerance is 0.5% of the expected count, but never below one tick.
        EXPECT_NEAR(ticks, c.ticksParSeconde * 10.0, std::max(1.0, 0.005 * c.ticksParSeconde * 10.0))
            << "m " << c.m << " depth " << c.profondeur;
        TearDown();
    }
}

TEST_F(CSequenceurTest, FastClockLeavesNoBacklog)
{
    // Five ticks' worth per block for five seconds, then 10 Hz: the clock
    // must fall to 10 Hz at once rather than work off seconds of stored time.
    param.rate = 5000.0f;
    Reglages();
    Commande(CSequenceur::kCodeDepart);
    for (long i = 0; i < 5000; ++i)
        seq.GestionSequenceur();
    param.rate = 10.0f;
    Reglages();
    long ticks = 0;
    // 301 blocks are about 0.3 s, which holds three ticks at 10 Hz.
    for (long i = 0; i < 301; ++i)
    {
        const long avant = seq.GetPasCourant();
        seq.GestionSequenceur();
        ticks += seq.GetPasCourant() != avant;
    }
    EXPECT_NEAR(ticks, 3, 1);
}

TEST_F(CSequenceurTest, TriggerInputsReadWordsOneAndFourOfSlotZero)
{
    struct Mots
    {
        int64_t mot0, mot1, mot4;
    };
    struct Cas
    {
        const char* nom;
        long typeFlux;
        std::vector<Mots> blocs;
        long ticksAttendus;
    };
    const Cas cas[] = {
        {"word 0 alone does nothing", kFluxTrigger, {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0},
        {"word 1 rising ticks once", kFluxTrigger, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, 1},
        {"word 4 while high ticks every block", kFluxTrigger, {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}, 3},
        {"each new edge ticks", kFluxTrigger, {{0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 2},
        {"not a trigger buffer", kFluxFlottant, {{0, 1, 1}, {0, 1, 1}}, 0},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        SourceTrigg horloge(c.typeFlux);
        Branche(CSequenceur::kPortHorloge, horloge);
        long ticks = 0;
        for (const Mots& m : c.blocs)
        {
            horloge.Ecrit(m.mot0, m.mot1, m.mot4);
            const long avant = seq.GetPasCourant();
            seq.GestionSequenceur();
            ticks += seq.GetPasCourant() != avant;
        }
        EXPECT_EQ(ticks, c.ticksAttendus) << c.nom;
        TearDown();
    }

    // Only slot 0's record counts: a per-voice source's other slots are not read.
    SetUp();
    SourceTrigg horloge;
    Branche(CSequenceur::kPortHorloge, horloge);
    horloge.Ecrit(0, 1, 1, 1);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 8);
    horloge.Ecrit(0, 1, 1, 0);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 1);
}

TEST_F(CSequenceurTest, StartAndStopInputs)
{
    param.rate = 5000.0f;
    Reglages();
    SourceTrigg depart, arret;
    Branche(CSequenceur::kPortDepart, depart);
    Branche(CSequenceur::kPortArret, arret);
    // Without a start, even the fast clock leaves the step at 8, where Init puts it.
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 8);
    // The start edge plays step 1 in its block, and the fast clock ticks to step 2 in the next.
    depart.Ecrit(0, 1, 0);
    seq.GestionSequenceur();
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 2);
    // After the stop edge the step holds at 2 for both blocks.
    arret.Ecrit(0, 1, 0);
    seq.GestionSequenceur();
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 2);
}

TEST_F(CSequenceurTest, StepJumpAndRowSelectInputs)
{
    SourceTrigg saut3, saut8, ligne2;
    Branche(CSequenceur::kPortSautPas1 + 2, saut3);
    Branche(CSequenceur::kPortSautPas8, saut8);
    Branche(CSequenceur::kPortLigne1 + 1, ligne2);
    Commande(CSequenceur::kCodeDepart);
    seq.GestionSequenceur();
    // Five blocks outlast the three-block minimum trigger, so the trigger output is low before the
    // jump is checked.
    for (int i = 0; i < 5; ++i)
        seq.GestionSequenceur();  // the trigger falls
    ASSERT_EQ(Pas1(), 1);
    ASSERT_EQ(trigg->adrFlux[0], 0);

    saut3.Ecrit(0, 1, 0);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 3);
    EXPECT_EQ(gates[0]->adrFlux[0], 0);
    EXPECT_EQ(gates[2]->adrFlux[0], 1);
    EXPECT_EQ(trigg->adrFlux[0], 0) << "a jump fires no trigger";
    EXPECT_FLOAT_EQ(sorties[0]->adrEch[0], Ligne(2, 0));
    // Output 4 in mode 11, with no row command yet, carries row 1.
    EXPECT_FLOAT_EQ(sorties[3]->adrEch[0], Ligne(2, 0));

    // Row 2 on output 4 (mode 11 keeps the row it is given).
    ligne2.Ecrit(0, 1, 0);
    seq.GestionSequenceur();
    EXPECT_FLOAT_EQ(sorties[3]->adrEch[0], Ligne(2, 1));

    // Both in one block: the later jump wins.
    saut3.Ecrit(0, 0, 0);
    seq.GestionSequenceur();
    saut3.Ecrit(0, 1, 0);
    saut8.Ecrit(0, 1, 0);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 8);
    EXPECT_EQ(gates[2]->adrFlux[0], 0);
    EXPECT_EQ(gates[7]->adrFlux[0], 1);
    EXPECT_FLOAT_EQ(sorties[3]->adrEch[0], Ligne(7, 1));

    // Unplugged, the step inputs are no longer examined.
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        seq.LibereAdrTrigg(CSequenceur::kPortSautPas1 + 2, v);
        seq.LibereAdrTrigg(CSequenceur::kPortSautPas8, v);
        seq.LibereAdrTrigg(CSequenceur::kPortLigne1 + 1, v);
    }
    // Word 4 is raised too, yet the released inputs still move nothing.
    saut3.Ecrit(0, 1, 1);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 8);
}

TEST_F(CSequenceurTest, OutputFourSwitchesRowsByMode)
{
    struct Cas
    {
        long mode;
        long ligneCommande;  // command 23 before the start, or -1
        std::string lignes;  // row (1..3) on output 4 at each of 24 steps
    };
    // Each string covers 24 steps, three passes through the eight. For example, mode 0 gives row 1
    // for the first pass, then rows 2 and 3.
    const Cas cas[] = {
        {0, -1, "111111112222222233333333"},   // cycles at step 1
        {1, -1, "333333332222222211111111"},
        {2, -1, "111111112222222211111111"},
        {4, -1, "222222223333333322222222"},
        {5, -1, "231231231231231231231231"},   // cycles at every step
        {7, -1, "212121212121212121212121"},
        {11, 2, "333333333333333333333333"},   // keeps the row it is given
    };
    for (const Cas& c : cas)
    {
        SetUp();
        param.modeSortie4 = c.mode;
        Reglages();
        if (c.ligneCommande >= 0)
            Commande(CSequenceur::kCodeLigne, c.ligneCommande);
        SourceTrigg horloge;
        Branche(CSequenceur::kPortHorloge, horloge);
        Commande(CSequenceur::kCodeDepart);
        std::string lignes;
        for (int i = 0; i < 24; ++i)
        {
            // The first block has no tick, so the start plays step 1. Every later block ticks
            // once.
            horloge.Ecrit(0, i > 0, i > 0);
            seq.GestionSequenceur();
            const long pas = seq.GetPasCourant();
            char ligne = '?';
            // The row is found by matching output 4 against the three row values of the current
            // step, within 1e-5.
            for (long r = 0; r < 3; ++r)
                if (std::fabs(sorties[3]->adrEch[0] - Ligne(pas, r)) < 1e-5f)
                    ligne = static_cast<char>('1' + r);
            lignes += ligne;
        }
        EXPECT_EQ(lignes, c.lignes) << "mode " << c.mode;
        TearDown();
    }
}

TEST_F(CSequenceurTest, RandomSuccessorFollowsTheChaoticSequence)
{
    // Every tick steps x <- 4x(1-x) from 0.0001; a successor of 8 picks
    // step trunc(7x + 0.5) + 1.
    for (long k = 0; k < CSequenceur::kNbrPas; ++k)
        Pas(k, 1, CSequenceur::kPasAleatoire);
    SourceTrigg horloge;
    Branche(CSequenceur::kPortHorloge, horloge);
    double x = 0.0001;
    long differents = 0;
    for (int i = 0; i < 200; ++i)
    {
        horloge.Ecrit(0, 1, 1);
        seq.GestionSequenceur();
        x = 4.0 * x * (1.0 - x);
        // First tick: x = 4 x 0.0001 x 0.9999 = 0.00039996, and 7x + 0.5 truncates to 0, the first
        // step.
        const long attendu = static_cast<long>(7.0 * x + 0.5);
        ASSERT_EQ(seq.GetPasCourant(), attendu) << "tick " << i;
        // One bit per 0-based step, so 0xFF means all eight steps were reached.
        differents |= 1L << attendu;
    }
    EXPECT_EQ(differents, 0xFF) << "every step is reached";
}

TEST_F(CSequenceurTest, ChordRatiosFollowRowsInSemitones)
{
    struct Cas
    {
        float ligne, rapport;
    };
    // The ratio is 2 to the power of the row value: 1 is an octave up and 1/12 is one semitone.
    // Values past one octave clamp, and NaN reads the low end, 0.5.
    const Cas cas[] = {
        {1.0f, 2.0f},
        {-1.0f, 0.5f},
        {0.0f, 1.0f},
        {0.5f, std::pow(2.0f, 6.0f / 12.0f)},
        {1.0f / 12.0f, std::pow(2.0f, 1.0f / 12.0f)},
        {3.0f, 2.0f},  // beyond the range: the table's end
        {std::numeric_limits<float>::quiet_NaN(), 0.5f},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        // The chord output is requested before the start, so the first block computes the ratios.
        seq.DemandeSortieAccord();
        param.numPas = 0;
        param.ligne1 = param.ligne2 = param.ligne3 = c.ligne;
        param.duree = 1;
        param.pasSuivant = 1;
        seq.Parametrage(&param, CSequenceur::kCodePas);
        Commande(CSequenceur::kCodeDepart);
        seq.GestionSequenceur();
        EXPECT_FLOAT_EQ(seq.GetAccord1(), c.rapport) << c.ligne;
        EXPECT_FLOAT_EQ(seq.GetAccord2(), c.rapport) << c.ligne;
        EXPECT_FLOAT_EQ(seq.GetAccord3(), c.rapport) << c.ligne;
        EXPECT_FLOAT_EQ(seq.GetAccord4(), c.rapport) << c.ligne;
        TearDown();
    }
}

TEST_F(CSequenceurTest, SlewGlidesToTheStepAndSettlesOnZeroAfterTheEnd)
{
    // A 10 ms slew is a per-block coefficient from 441 samples: 1 - 1/e of
    // the way after 10 blocks. After the end marker the outputs glide to 0
    // and land on it exactly, without passing through subnormals.
    param.tempsGlissement[0] = 10.0f;
    param.tempsGlissement[3] = 0.0f;
    Reglages();
    Pas(0, 1, -1);
    SourceTrigg horloge;
    Branche(CSequenceur::kPortHorloge, horloge);
    Commande(CSequenceur::kCodeDepart);
    std::vector<float> sortie1;
    for (int i = 0; i < 30; ++i)
    {
        seq.GestionSequenceur();
        sortie1.push_back(sorties[0]->adrEch[0]);
    }
    EXPECT_FLOAT_EQ(sorties[3]->adrEch[0], Ligne(0, 0)) << "no slew: at once";
    const float cible = Ligne(0, 0);
    const long bloc63 =
        std::find_if(sortie1.begin(), sortie1.end(), [&](float v) { return v >= cible * (1.0f - std::exp(-1.0f)); }) -
        sortie1.begin();
    EXPECT_NEAR(bloc63, 10, 1);  // block 0 already moves by one coefficient

    // This tick reaches the end marker, which stops the sequencer and shows step 8.
    horloge.Ecrit(0, 1, 1);
    seq.GestionSequenceur();
    EXPECT_EQ(Pas1(), 8) << "stopped";
    horloge.Ecrit(0, 0, 0);
    std::vector<float> fin;
    for (int i = 0; i < 20000; ++i)
    {
        seq.GestionSequenceur();
        fin.push_back(sorties[0]->adrEch[0]);
    }
    // After the stop, the glide toward 0 is still under way five blocks later, and it ends exactly
    // on 0.
    EXPECT_LT(fin[5], cible);
    EXPECT_GT(fin[5], 0.0f);
    EXPECT_EQ(dsptest::PremierSubnormal(fin), -1);
    EXPECT_EQ(fin.back(), 0.0f);
    EXPECT_EQ(sorties[3]->adrEch[0], 0.0f);
}

// Stopped, the outputs still follow the current step's rows, so that set-step
// presses and row edits can be auditioned; only a stop at the end marker
// holds them at 0, until a start, a step jump or a set-step press.
TEST_F(CSequenceurTest, StoppedOutputsFollowTheCurrentStepUntilTheEndMarker)
{
    // Sorties renders one block, then checks the three rows and output 4's row. A negative step
    // means every output must be 0.
    const auto Sorties = [&](long pas, long ligne4) {
        seq.GestionSequenceur();
        for (long i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(sorties[i]->adrEch[0], pas < 0 ? 0.0f : Ligne(pas, i)) << "output " << i + 1;
        EXPECT_FLOAT_EQ(sorties[3]->adrEch[0], pas < 0 ? 0.0f : Ligne(pas, ligne4)) << "output 4";
    };
    Sorties(7, 0);  // step 8 after Init
    Commande(CSequenceur::kCodePasCourant, 2);
    Sorties(2, 0);
    Commande(CSequenceur::kCodeLigne, 2);
    Sorties(2, 2);
    param.numPas = 2;
    param.ligne1 = -0.75f;
    seq.Parametrage(&param, CSequenceur::kCodePas);
    seq.GestionSequenceur();
    EXPECT_FLOAT_EQ(sorties[0]->adrEch[0], -0.75f) << "an edit of the current step";
    // Step 3 now leads to the end marker, so a tick from step 3 stops the sequence.
    Pas(2, 1, CSequenceur::kFinSequence);

    SourceTrigg horloge, saut5;
    Branche(CSequenceur::kPortHorloge, horloge);
    Branche(CSequenceur::kPortSautPas1 + 4, saut5);
    const std::function<void()> reprises[] = {
        [&] { Commande(CSequenceur::kCodePasCourant, 4); },
        [&] { saut5.Ecrit(0, 1, 0); },
        [&] { Commande(CSequenceur::kCodeDepart); },
    };
    // The three ways to resume, each tried once: a set-step press to step 5, a jump input to step
    // 5, and a start, which plays step 1.
    for (long r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        // Stop, set step 3, render a block, then tick, which reaches the end marker.
        Commande(CSequenceur::kCodeArret);
        Commande(CSequenceur::kCodePasCourant, 2);
        seq.GestionSequenceur();
        horloge.Ecrit(0, 1, 1);
        seq.GestionSequenceur();
        horloge.Ecrit(0, 0, 0);
        ASSERT_EQ(Pas1(), 8) << "stopped at the end marker";
        Sorties(-1, 0);
        // Step 8 reads as current while held at 0, but editing it does not release the outputs.
        Pas(7, 1, 0);  // an edit of the step now current changes nothing
        Sorties(-1, 0);
        reprises[r]();
        // Output 4 still carries the third row chosen by the earlier kCodeLigne 2 command.
        Sorties(r == 2 ? 0 : 4, 2);
        // The jump input is lowered so that it is not high when later passes begin.
        saut5.Ecrit(0, 0, 0);
    }
}

TEST_F(CSequenceurTest, TriggerLengthInBlocksHasAFloorOfThree)
{
    struct Cas
    {
        float ms;
        long blocs;
    };
    // 0 and 1 ms both give the three-block floor. Above that, at 0.9977 ms per block, 5 ms lasts 5
    // blocks and 50 ms lasts 50.
    const Cas cas[] = {{0.0f, 3}, {1.0f, 3}, {5.0f, 5}, {50.0f, 50}};
    for (const Cas& c : cas)
    {
        SetUp();
        param.tempsSustain = c.ms;
        Reglages();
        Commande(CSequenceur::kCodeDepart);
        long haut = 0;
        for (int i = 0; i < 100; ++i)
        {
            seq.GestionSequenceur();
            haut += trigg->adrFlux[0] == 1;
        }
        EXPECT_EQ(haut, c.blocs) << c.ms << " ms";
        TearDown();
    }
}

TEST_F(CSequenceurTest, GatesFollowTheStepAndReachEveryVoiceInUnison)
{
    SourceTrigg horloge;
    Branche(CSequenceur::kPortHorloge, horloge);
    // With unison on, voice 0's gates and trigger reach every voice up to kVoies, while voice
    // index kVoies stays low.
    seq.SetUnisson(1);
    Commande(CSequenceur::kCodeDepart);
    seq.GestionSequenceur();
    horloge.Ecrit(0, 1, 1);
    seq.GestionSequenceur();
    for (long k = 0; k < CSequenceur::kNbrPas; ++k)
        EXPECT_EQ(gates[k]->adrFlux[0], k == 1) << "step " << k + 1;
    for (long v = 0; v < kVoies; ++v)
        EXPECT_EQ(seq.GetAdrOutput(CSequenceur::kPortGatePas1 + 1, v)->adrFlux[0], 1) << "voice " << v;
    EXPECT_EQ(seq.GetAdrOutput(CSequenceur::kPortGatePas1 + 1, kVoies)->adrFlux[0], 0);
    EXPECT_EQ(seq.GetAdrOutput(CSequenceur::kPortTrigg, 2)->adrFlux[0], 1);

    // A restart while running gives the playing step's gate up.
    Commande(CSequenceur::kCodeDepart);
    seq.GestionSequenceur();
    EXPECT_EQ(gates[1]->adrFlux[0], 0);
    EXPECT_EQ(gates[0]->adrFlux[0], 1);
}

TEST_F(CSequenceurTest, RunsOnlyWhileSomethingIsTakenAndClearsOnce)
{
    // This instance starts with no outputs taken, so its blocks do not run at first.
    CSequenceur seul;
    ParamSequenceur p;
    p.nbrVoies = kVoies;
    p.nbrEchSynthese = kBloc;
    p.nbrEchGarde = kGarde;
    seul.Init(&p, CSequenceur::kCodeNbrVoies, kFe);
    p.rate = 5000.0f;
    seul.Parametrage(&p, CSequenceur::kCodeReglages);
    p.numPas = 0;
    p.ligne1 = 0.5f;
    p.duree = 1;
    p.pasSuivant = 1;
    seul.Parametrage(&p, CSequenceur::kCodePas);

    // The start waits for the first block that runs.
    seul.Parametrage(&p, CSequenceur::kCodeDepart);
    for (int i = 0; i < 5; ++i)
        seul.GestionSequenceur();
    // After five blocks with no user the pending start has not happened, and the step still reads
    // 8.
    EXPECT_EQ(seul.GetPasCourant(), 7);
    seul.DemandeSortieAccord();
    BufferAudio* sortie = seul.GetAdrOutput(CSequenceur::kPortSortie1, 0);
    BufferAudio* gate = seul.GetAdrOutput(CSequenceur::kPortGatePas1, 2);
    seul.SetUnisson(1);
    // Once outputs are taken, the first running block performs the pending start: step 1, output
    // 0.5, gate 1 on voice 2.
    seul.GestionSequenceur();
    EXPECT_EQ(seul.GetPasCourant(), 0);
    EXPECT_EQ(sortie->adrEch[0], 0.5f);
    EXPECT_EQ(gate->adrFlux[0], 1);

    // Releasing the chord request and output 1 leaves the sequencer on. The gate must be released
    // twice before OnOff reports 0.
    seul.LibereSortieAccord();
    EXPECT_EQ(seul.OnOff(), 1);
    seul.LibereAdrOutput(CSequenceur::kPortSortie1, 0);
    EXPECT_EQ(seul.OnOff(), 1);
    seul.LibereAdrOutput(CSequenceur::kPortGatePas1, 2);
    seul.LibereAdrOutput(CSequenceur::kPortGatePas1, 2);
    EXPECT_EQ(seul.OnOff(), 0);
    // The first block after switching off clears the outputs once and does not advance the step.
    seul.GestionSequenceur();
    EXPECT_EQ(sortie->adrEch[0], 0.0f);
    EXPECT_EQ(gate->adrFlux[0], 0);
    EXPECT_EQ(seul.GetPasCourant(), 0) << "stands still while off";
    // A value written after the clearing must survive, which shows later blocks no longer write.
    sortie->adrEch[0] = 0.25f;
    seul.GestionSequenceur();
    EXPECT_EQ(sortie->adrEch[0], 0.25f) << "later blocks touch nothing";
    EXPECT_EQ(seul.GetAdrOutput(60, 0), nullptr) << "ports 58..63 are no outputs";
    seul.Fin();
    // A second Fin must be accepted.
    seul.Fin();
}

TEST_F(CSequenceurTest, BlocksAndCommandsAllocateNothing)
{
    SourceTrigg horloge, saut;
    SourceValeur mod;
    Branche(CSequenceur::kPortHorloge, horloge);
    Branche(CSequenceur::kPortSautPas1, saut);
    seq.SetAdrBufferModulation(&mod.buffer, 0);
    seq.SetUnisson(1);
    // The counter starts after the sources are attached, so the settings, step edits, start
    // command and 200 blocks are all counted.
    dsptest::CompteurAllocations compteur;
    param.rate = 300.0f;
    param.modeSortie4 = 10;
    Reglages();
    // Step 4 lasts two ticks, repeats its trigger and has a random successor, so the random and
    // repeat paths run too.
    Pas(3, 2, CSequenceur::kPasAleatoire, 0, 1);
    Commande(CSequenceur::kCodeDepart);
    for (int i = 0; i < 200; ++i)
    {
        // Clock ticks come every third block and step-1 jumps every seventeenth, so jumps and
        // ticks sometimes fall in the same block.
        horloge.Ecrit(0, i % 3 == 0, 0);
        saut.Ecrit(0, i % 17 == 0, 0);
        seq.GestionSequenceur();
    }
    EXPECT_EQ(compteur.Compte(), 0u);
}
