// The first run of the plug-in in an empty data root: the factory bank waits
// in the autoload folder, and the new instance's library is built around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BanqueUsine.h"
#include "IAutoloaderSupport.h"
#include "KorvanerZelk.h"
#include "LimiteFichier.h"
#include "MessageMidi.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
// The highest level of a second of a held note.
float CreteNote(CKorvaner& k)
{
    constexpr int kBloc = 512;
    k.resume();
    MessageMidi note(0x90, 48, 100);
    k.processEvents(note.Liste());
    std::vector<float> g(kBloc), d(kBloc);
    float* sorties[2] = {g.data(), d.data()};
    float crete = 0.0f;
    for (int n = 0; n < 44100 / kBloc; ++n)
    {
        k.processReplacing(nullptr, sorties, kBloc);
        for (float v : g)
            crete = std::max(crete, std::fabs(v));
    }
    return crete;
}
} // namespace

// Whether or not the folder repair runs (it does when exactly one running
// session is counted), the factory bank comes first, its first preset is the
// current one and sounds, and the default user bank is there to save into.
TEST(PremierLancement, TheFactoryBankComesFirstAndAUserBankIsThere)
{
    for (const bool reparation : {false, true})
    {
        TempDataRoot racine;
        if (reparation)
            racine.WriteFile("Korvane2/running1", "");
        ASSERT_TRUE(BanqueUsine::Installe());
        CKorvaner k;
        const PresetTree& arbre = *k.Arbre();
        ASSERT_EQ(arbre.GetNbBank(), 2) << reparation;
        EXPECT_FALSE(arbre.IsBankWritable(0)) << reparation;
        EXPECT_EQ(arbre.lectureNomFichier(1), PresetTree::kDefaultBankText) << reparation;
        EXPECT_TRUE(arbre.IsBankWritable(1)) << reparation;
        EXPECT_EQ(k.GetIndiceFichier(), 0);
        EXPECT_EQ(k.GetIndiceInstrument(), 0);
        EXPECT_EQ(k.NomInstrumentArbre(), "01_Showcase") << reparation;
        EXPECT_EQ(k.NomInstrumentCourant(), "01_Showcase") << reparation;
        EXPECT_EQ(racine.Exists("save/controlMidi"), reparation) << "the repair's own mark";
        EXPECT_TRUE(racine.Exists("save/P1")) << reparation;
        EXPECT_FALSE(racine.Exists("save/P2")) << reparation << ": the factory bank imported once";
        EXPECT_GT(CreteNote(k), 0.05f) << reparation;
    }
}

// A first start on a full disk cannot install the factory bank, and says
// so; it leaves no broken bank file, and a later start with room installs
// it whole. One left damaged by an older build is written again.
TEST(PremierLancement, AFactoryBankFileCutShortIsInstalledAgain)
{
    TempDataRoot racine;
    const std::string fichier = std::string(IAutoloaderSupport::kAutoloadFolder) + "/"
                                + BanqueUsine::kNomFichier;
    {
        LimiteFichier plein(100000);
        EXPECT_FALSE(BanqueUsine::Installe());
    }
    EXPECT_FALSE(racine.Exists(fichier));
    ASSERT_TRUE(BanqueUsine::Installe());
    const std::string entier = racine.ReadFile(fichier);
    for (const std::string& abime : {entier.substr(0, 4096), entier.substr(0, entier.size() - 1) + "x", std::string()})
    {
        racine.WriteFile(fichier, abime);
        ASSERT_TRUE(BanqueUsine::Installe());
        EXPECT_EQ(racine.ReadFile(fichier), entier);
    }
    CKorvaner k;
    EXPECT_FALSE(k.Arbre()->IsBankWritable(0)) << "the factory bank is there";
}

// A first start killed after making the default bank's folder, before its
// sub-bank or preset: the next start completes it rather than leave a bank
// that holds nothing to load or save into.
TEST(PremierLancement, ADefaultBankLeftEmptyIsCompleted)
{
    for (const bool sousBanque : {false, true})
    {
        TempDataRoot racine;
        racine.WriteFile("save/P0/NomPreset", std::string(PresetTree::kDefaultBankText) + '\0');
        if (sousBanque)
            racine.WriteFile("save/P0/B0/NomBanque", std::string(PresetTree::kDefaultSubBankText) + '\0');
        CKorvaner k;
        const PresetTree& arbre = *k.Arbre();
        ASSERT_EQ(arbre.GetNbBank(), 1) << sousBanque;
        ASSERT_EQ(arbre.GetNbrBanque(0), 1) << sousBanque;
        EXPECT_EQ(arbre.GetNbrInstrument(0, 0), 1) << sousBanque;
        EXPECT_EQ(arbre.lectureNomInstrument(0, 0, 0), PresetTree::kDefaultPresetText) << sousBanque;
        EXPECT_TRUE(racine.Exists("save/P0/B0/I0/Parametres")) << sousBanque;
        EXPECT_EQ(k.WriteKorvaneParameter(), 0) << sousBanque;
    }
}
