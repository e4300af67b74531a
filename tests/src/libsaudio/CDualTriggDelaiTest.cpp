#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CDualTriggDelai.h"
#include "PiloteModule.h"
#include "SourceBloc.h"

namespace
{
class CDualTriggDelaiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitMoteur(delai, param, 2);
        for (long v = 0; v < 2; ++v)
        {
            delai.SetAdrBufferTriggInput(CDualTriggDelai::kEntree1, &entree1[v].buffer, v);
            delai.SetAdrBufferTriggInput(CDualTriggDelai::kEntree2, &entree2[v].buffer, v);
            sortie1[v] = delai.GetAdrOutput(CDualTriggDelai::kSortie1, v);
            sortie2[v] = delai.GetAdrOutput(CDualTriggDelai::kSortie2, v);
        }
    }
    void TearDown() override { delai.Fin(); }
    void Reglages(float d1, float d2, long mode)
    {
        param.delai1 = d1;
        param.delai2 = d2;
        param.mode = mode;
        delai.Parametrage(&param, CDualTriggDelai::kCodeReglages);
    }
    // Plays the gates of input 1 and input 2 of one voice, one character per
    // block ('1' high), and returns the two output gates the same way.
    std::pair<std::string, std::string> Joue(const std::string& g1, const std::string& g2, long v = 0)
    {
        std::string s1, s2;
        for (size_t n = 0; n < g1.size(); ++n)
        {
            entree1[v].Gate(g1[n] == '1');
            entree2[v].Gate(n < g2.size() && g2[n] == '1');
            delai.GestionDualTriggDelai();
            s1 += sortie1[v]->adrFlux[kMotGate] ? '1' : '0';
            s2 += sortie2[v]->adrFlux[kMotGate] ? '1' : '0';
        }
        return {s1, s2};
    }

    ParamDualTriggDelai param;
    CDualTriggDelai delai;
    SourceBloc entree1[2] = {SourceBloc(kFluxTrigger), SourceBloc(kFluxTrigger)};
    SourceBloc entree2[2] = {SourceBloc(kFluxTrigger), SourceBloc(kFluxTrigger)};
    BufferAudio* sortie1[2] = {};
    BufferAudio* sortie2[2] = {};
};
}  // namespace

TEST_F(CDualTriggDelaiTest, OutputRisesAfterTheDelayAndFallsWithTheInput)
{
    struct Cas
    {
        float d1, d2;
        long mode;
        std::string g1, g2, attendu1, attendu2;
    };
    const Cas cas[] = {
        // Delay 0 rises in the same block; delay 10 in the eleventh block.
        {0.0f, 10.0f, 0, "0111111111111100", "0111111111111100", "0111111111111100", "0000000000011100"},
        // A gate shorter than the delay gives nothing; fractions of a block are dropped.
        {10.9f, 3.0f, 0, "0111110111111111111", "0000000000000000000", "0000000000000000011", "0000000000000000000"},
        // Mode 1: both channels count from input 1 in parallel; input 2 is ignored.
        {2.0f, 5.0f, 1, "0111111110", "1111111111", "0001111110", "0000001110"},
        // Mode 2: channel 2 counts only once channel 1 has fired (5 + 5 blocks).
        {5.0f, 5.0f, 2, "011111111111111110", "111111111111111111", "000000111111111110", "000000000001111110"},
        // Negative and undefined delays count as none.
        {-4.0f, NAN, 0, "0110", "0110", "0110", "0110"},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        Reglages(c.d1, c.d2, c.mode);
        const auto [s1, s2] = Joue(c.g1, c.g2);
        EXPECT_EQ(s1, c.attendu1) << "delays " << c.d1 << ", " << c.d2 << ", mode " << c.mode;
        EXPECT_EQ(s2, c.attendu2) << "delays " << c.d1 << ", " << c.d2 << ", mode " << c.mode;
        TearDown();
    }
}

TEST_F(CDualTriggDelaiTest, VoiceZeroWordOneSummarisesEveryVoiceInChainedMode)
{
    Reglages(1.0f, 2.0f, CDualTriggDelai::kModeChaine);
    const auto [s1, s2] = Joue("01111100", "", 1);
    EXPECT_EQ(s2, "00001100");
    // Replay to read word 1 of voice 0 block by block: voice 0 itself stays low.
    SetUp();
    Reglages(1.0f, 2.0f, CDualTriggDelai::kModeChaine);
    std::string mot1, mot2;
    for (char g : std::string("01111100"))
    {
        entree1[1].Gate(g == '1');
        delai.GestionDualTriggDelai();
        mot1 += sortie1[0]->adrFlux[1] ? '1' : '0';
        mot2 += sortie2[0]->adrFlux[1] ? '1' : '0';
        EXPECT_EQ(sortie2[0]->adrFlux[kMotGate], 0);
    }
    EXPECT_EQ(mot1, "00111100");
    EXPECT_EQ(mot2, "00001100");
}

TEST_F(CDualTriggDelaiTest, LowGateRelaysWordThree)
{
    Reglages(3.0f, 3.0f, CDualTriggDelai::kModeChaine);
    entree1[0].buffer.adrFlux[3] = 7;
    entree1[0].Gate(0);
    delai.GestionDualTriggDelai();
    EXPECT_EQ(sortie1[0]->adrFlux[3], 7);
    EXPECT_EQ(sortie2[0]->adrFlux[3], 7);
    entree1[0].buffer.adrFlux[3] = 9;
    entree1[0].Gate(1);
    delai.GestionDualTriggDelai();
    EXPECT_EQ(sortie1[0]->adrFlux[3], 7) << "a high gate relays nothing";
}

TEST_F(CDualTriggDelaiTest, SwitchedOffItClearsOnceAndRestartsItsCounts)
{
    Reglages(2.0f, 0.0f, CDualTriggDelai::kModeIndependant);
    EXPECT_EQ(Joue("1111", "").first, "0011");
    // Four outputs were taken; the engine passes the voice, not the port.
    for (int n = 0; n < 3; ++n)
        delai.LibereAdrOutput(n % 2);
    EXPECT_TRUE(delai.OnOff());
    for (int n = 0; n < 3; ++n)
        delai.LibereAdrOutput(0);
    EXPECT_FALSE(delai.OnOff());
    delai.GestionDualTriggDelai();
    EXPECT_EQ(sortie1[0]->adrFlux[kMotGate], 0);
    delai.GetAdrOutput(CDualTriggDelai::kSortie1, 0);
    dsptest::CompteurAllocations compteur;
    EXPECT_EQ(Joue("1111", "").first, "0011") << "the held gate counts again from zero";
    EXPECT_EQ(compteur.Compte(), 0u);
}
