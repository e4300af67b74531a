// The facade's preset operations over a library of two factory banks and
// two user banks: stepping without wrapping, selection that pulses the
// sequencer control and clears the modified mark, and deletions refused
// where they would empty a level or touch a bank that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresetFolders.h"
#include "PresetTree.h"
#include "../RouteEnregistree.h"
#include "TempDataRoot.h"
#include "ZelkInterface.h"

namespace
{
using route::Journal;

struct Bibliotheque : testing::Test
{
    TempDataRoot racine;
    bool fait = Remplit(racine);
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    Journal journal;
    route::MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur};
    ZelkInterface f{&k, nullptr};

    Bibliotheque()
    {
        k.setEditor(std::make_unique<route::EditeurEnregistreur>(journal));
        k.AttacheArbre(arbre);
        f.setCurrentPreset(0, 0, 0);
    }
    ~Bibliotheque() override
    {
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
    }

    static bool Remplit(const TempDataRoot& r)
    {
        const PresetFolders p(r);
        const std::vector<std::pair<std::string, std::vector<std::string>>> banques = {
            {"A FACTORY", {"a0", "a1"}}, {"B FACTORY", {"b0"}}, {"C", {"c0", "c1"}}, {"D", {"d0"}}};
        for (int b = 0; b < int(banques.size()); ++b)
        {
            // Name files hold NUL-terminated text.
            p.Bank(b, banques[size_t(b)].first + '\0');
            p.SubBank(b, 0, std::string("S") + '\0');
            for (int i = 0; i < int(banques[size_t(b)].second.size()); ++i)
                p.Preset(b, 0, i, banques[size_t(b)].second[size_t(i)] + '\0');
        }
        return true;
    }
    // The values the sequencer control 359 was echoed with, in order.
    std::vector<float> Impulsions() const
    {
        std::vector<float> v;
        for (const auto& e : journal.evenements)
            if (e.texte == "E359")
                v.push_back(e.valeur);
        return v;
    }
};
} // namespace

TEST_F(Bibliotheque, TheLibraryIsTwoFactoryAndTwoUserBanksThenAll)
{
    ASSERT_EQ(arbre->GetNbBank(), 4);
    EXPECT_FALSE(f.isBankWritable(0));
    EXPECT_FALSE(f.isBankWritable(1));
    EXPECT_TRUE(f.isBankWritable(2));
    EXPECT_TRUE(f.isBankWritable(3));
    EXPECT_FALSE(f.isBankWritable(4)) << "All";
}

TEST_F(Bibliotheque, SteppingNeverWrapsAndSelectingPulsesAndClearsTheMark)
{
    f.decrementPreset();
    EXPECT_EQ(f.getCurrentPreset(), 0);
    f.setParameter(40, 0.3f);
    ASSERT_TRUE(f.presetMark().IsModified());
    journal.Efface();
    f.incrementPreset();
    EXPECT_EQ(f.getCurrentPreset(), 1);
    // The load echoes the stored value first; the pulse follows.
    const std::vector<float> impulsions = Impulsions();
    ASSERT_GE(impulsions.size(), 2u);
    EXPECT_EQ(std::vector<float>(impulsions.end() - 2, impulsions.end()), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FALSE(f.presetMark().IsModified());
    journal.Efface();
    f.incrementPreset();
    EXPECT_EQ(f.getCurrentPreset(), 1);
    EXPECT_TRUE(Impulsions().empty());
    f.setCurrentPreset(2, 0, 1);
    EXPECT_EQ(f.getCurrentBank(), 2);
    EXPECT_EQ(f.getCurrentPreset(), 1);
}

TEST_F(Bibliotheque, DeletionsAreRefusedOnFactoryBanksAndLastItems)
{
    f.deletePreset(0, 0, 1); // a factory bank, even with two presets
    EXPECT_EQ(f.getPresetCount(0, 0), 2);
    f.deletePreset(3, 0, 0); // the only preset of its sub-bank
    EXPECT_EQ(f.getPresetCount(3, 0), 1);
    f.deleteSubBank(2, 0); // the only sub-bank
    EXPECT_EQ(f.getSubBankCount(2), 1);
    f.deleteBank(0);
    EXPECT_EQ(arbre->GetNbBank(), 4);

    f.deletePreset(2, 0, 1);
    EXPECT_EQ(f.getPresetCount(2, 0), 1);
    f.deleteBank(3);
    EXPECT_EQ(arbre->GetNbBank(), 3);
    f.deleteBank(2); // the last writable bank
    EXPECT_EQ(arbre->GetNbBank(), 3);
    EXPECT_TRUE(f.isBankWritable(2));
}
