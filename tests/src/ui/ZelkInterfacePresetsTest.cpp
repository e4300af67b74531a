// The facade's preset operations over a library of two factory banks and
// two user banks: stepping without wrapping, selection that pulses the
// sequencer control and clears the modified mark, and deletions refused
// where they would empty a level or touch a bank that cannot be written.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "LimiteFichier.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "ScriptedDialogs.h"
#include "ScriptedLearnDialogs.h"
#include "../RouteEnregistree.h"
#include "TempDataRoot.h"
#include "ZelkInterface.h"

namespace
{

struct Bibliotheque : testing::Test
{
    TempDataRoot racine;
    bool fait = Remplit(racine);
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    route::Journal journal;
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

TEST_F(Bibliotheque, NamesAreReadRenamedAndChecked)
{
    EXPECT_EQ(f.getBankName(0), "A") << "the factory mark is not part of the name";
    EXPECT_EQ(f.getBankName(4), "All");
    EXPECT_EQ(f.getSubBankName(2, 0), "S");
    EXPECT_EQ(f.countWritableBanks(), 2);
    EXPECT_TRUE(f.bankNameExists("C"));
    EXPECT_FALSE(f.bankNameExists("All")) << "not a real bank";
    EXPECT_FALSE(f.bankNameExists(nullptr));
    EXPECT_TRUE(f.subbankNameExists(2, "S"));
    EXPECT_FALSE(f.subbankNameExists(2, "T"));
    EXPECT_TRUE(f.presetNameExists(2, 0, "c1"));
    EXPECT_FALSE(f.presetNameExists(2, 0, "d0"));

    f.setPresetName(2, 0, 1, "Lead");
    f.setSubBankName(2, 0, "Leads");
    f.setBankName(3, "Mine");
    EXPECT_TRUE(f.presetNameExists(2, 0, "Lead"));
    EXPECT_FALSE(f.presetNameExists(2, 0, "c1"));
    EXPECT_EQ(f.getSubBankName(2, 0), "Leads");
    EXPECT_TRUE(f.bankNameExists("Mine"));
    EXPECT_FALSE(f.bankNameExists("D"));
}

TEST_F(Bibliotheque, SaveAsCreatesOnePastTheListAndOverwritesWithin)
{
    // Presets are kept sorted by name: places are found again by name.
    auto Place = [this](const std::string& nom) {
        for (long p = 0; p < f.getPresetCount(2, 0); ++p)
            if (f.getPresetName(2, 0, p) == nom)
                return p;
        return -1L;
    };
    f.setCurrentPreset(2, 0, 0);
    f.setParameter(40, 0.3f);
    f.saveAs(2, 0, 2); // one past the two presets: a new one
    ASSERT_EQ(f.getPresetCount(2, 0), 3);
    const std::string nouveau = f.getPresetName(2, 0, f.getCurrentPreset());
    EXPECT_NE(nouveau, "c0");
    EXPECT_NE(nouveau, "c1");
    EXPECT_FALSE(f.presetMark().IsModified());

    f.setParameter(40, 0.6f);
    f.saveAs(2, 0, Place("c1")); // an existing one: overwritten with the sound as it is
    EXPECT_EQ(f.getPresetCount(2, 0), 3);
    EXPECT_EQ(f.getCurrentPreset(), Place("c1"));
    EXPECT_NEAR(k.getParameter(40), 0.6f, 1e-4f) << "making it current kept the sound";

    // The files read back.
    f.setCurrentPreset(2, 0, Place(nouveau));
    EXPECT_NEAR(k.getParameter(40), 0.3f, 1e-4f);
    f.setCurrentPreset(2, 0, Place("c1"));
    EXPECT_NEAR(k.getParameter(40), 0.6f, 1e-4f);

    f.saveAs(2, 1, 0); // one past the sub-banks
    EXPECT_EQ(f.getSubBankCount(2), 2);
    f.saveAs(f.getBankCount(), 0, 0); // one past the banks
    EXPECT_EQ(arbre->GetNbBank(), 5);
    EXPECT_NEAR(k.getParameter(40), 0.6f, 1e-4f);
}

TEST_F(Bibliotheque, ExportedPresetImportsAsANewBankAndACancelDoesNothing)
{
    ScriptedDialogs dialogues;
    f.setCurrentPreset(2, 0, 1);
    f.setParameter(40, 0.7f);
    f.save();
    const std::string chemin = racine.At("export.kpt");
    dialogues.answer = chemin;
    f.exportPreset();
    EXPECT_EQ(dialogues.lastProposed, "c1");
    ASSERT_TRUE(racine.Exists("export.kpt"));

    dialogues.answer.clear();
    f.importBank();
    f.exportBank();
    EXPECT_EQ(arbre->GetNbBank(), 4);

    dialogues.answer = chemin;
    f.setParameter(40, 0.1f);
    f.importBank();
    ASSERT_EQ(arbre->GetNbBank(), 5);
    EXPECT_FALSE(f.presetMark().IsModified());
    long nouvelle = -1;
    for (long b = 0; b < 5; ++b)
        if (f.getPresetCount(b, 0) == 1 && f.getPresetName(b, 0, 0) == "c1")
            nouvelle = b;
    ASSERT_GE(nouvelle, 0);
    f.setCurrentPreset(nouvelle, 0, 0);
    EXPECT_NEAR(k.getParameter(40), 0.7f, 1e-4f);
}

namespace
{
// Room for the name files of a new level, not for a preset's parameter file
// (several kilobytes) nor a bank file.
constexpr rlim_t kDisquePresquePlein = 1024;
} // namespace

// A full disk: each creation returns its failure, tells it in a box, writes
// the sound nowhere else, and leaves the library as it was (no level with
// an empty parameter file); the place stays in the bank it was in.
TEST_F(Bibliotheque, OnAFullDiskCreationsAreToldAndLeaveTheLibraryAsItWas)
{
    struct Cas
    {
        const char* quoi;
        std::function<bool(ZelkInterface&)> cree;
    };
    const std::vector<Cas> cas = {
        {"new preset", [](ZelkInterface& z) { return z.createPreset(2, 0); }},
        {"new sub-bank", [](ZelkInterface& z) { return z.createSubBank(2); }},
        {"new bank", [](ZelkInterface& z) { return z.createBank(); }},
        {"save as a new preset", [](ZelkInterface& z) { return z.saveAs(2, 0, 2); }},
        {"save as a new bank", [](ZelkInterface& z) { return z.saveAs(z.getBankCount(), 0, 0); }},
    };
    // No room at all (even a name file fails), or room for the name files only.
    for (const rlim_t place : {rlim_t(0), kDisquePresquePlein})
    {
        for (const Cas& c : cas)
        {
            f.setCurrentPreset(2, 0, 1);
            f.setParameter(40, 0.3f);
            const FolderSnapshot avant = TakeSnapshot(racine.At("save"));
            ScriptedLearnDialogs boites;
            bool cree = true;
            {
                LimiteFichier plein(place);
                cree = c.cree(f);
            }
            EXPECT_FALSE(cree) << c.quoi << " " << place;
            EXPECT_EQ(boites.messages,
                      std::vector<std::string>{std::string(ZelkInterface::kCreateFailedTitle) + " | "
                                               + ZelkInterface::kWriteFailedText})
                << c.quoi << " " << place;
            const FolderSnapshot apres = TakeSnapshot(racine.At("save"));
            EXPECT_EQ(apres, avant) << c.quoi << " " << place << "\n" << Describe(apres);
            EXPECT_EQ(arbre->GetNbBank(), 4) << c.quoi << " " << place;
            EXPECT_EQ(f.getPresetCount(2, 0), 2) << c.quoi << " " << place;
            EXPECT_EQ(f.getSubBankCount(2), 1) << c.quoi << " " << place;
            EXPECT_EQ(f.getCurrentBank(), 2) << c.quoi << " " << place;
            EXPECT_EQ(f.getCurrentSubBank(), 0) << c.quoi << " " << place;
        }
    }
}

// A save the disk could not hold is told and keeps the modified mark: the
// user knows the edit is not stored. With room again it is.
TEST_F(Bibliotheque, OnAFullDiskASaveIsToldAndKeepsTheMark)
{
    f.setCurrentPreset(2, 0, 1);
    const std::string stocke = racine.ReadFile("save/P2/B0/I1/Parametres");
    f.setParameter(40, 0.3f);
    ScriptedLearnDialogs boites;
    {
        LimiteFichier plein(kDisquePresquePlein);
        EXPECT_FALSE(f.save());
    }
    EXPECT_EQ(boites.messages, std::vector<std::string>{std::string(ZelkInterface::kSaveFailedTitle) + " | "
                                                         + ZelkInterface::kWriteFailedText});
    EXPECT_TRUE(f.presetMark().IsModified());
    EXPECT_EQ(racine.ReadFile("save/P2/B0/I1/Parametres"), stocke);
    EXPECT_TRUE(f.save());
    EXPECT_FALSE(f.presetMark().IsModified());
    EXPECT_NE(racine.ReadFile("save/P2/B0/I1/Parametres"), stocke);
}

// An export that cannot read the bank it writes (its name file gone) is told,
// and a file it was to replace keeps its content.
TEST_F(Bibliotheque, AFailedExportLeavesTheFileItWasToReplace)
{
    ScriptedDialogs fichiers;
    fichiers.answer = racine.At("sortie/export.kpt");
    racine.MakeFolder("sortie");
    racine.WriteFile("sortie/export.kpt", "ancien");
    f.setCurrentPreset(2, 0, 0);
    ASSERT_EQ(std::remove(racine.At(PresetFolders::BankPath(2) + "/NomPreset").c_str()), 0);
    ScriptedLearnDialogs boites;
    EXPECT_FALSE(f.exportBank());
    EXPECT_EQ(boites.messages.size(), 1u);
    EXPECT_EQ(racine.ReadFile("sortie/export.kpt"), "ancien");
    EXPECT_EQ(TakeSnapshot(racine.At("sortie")).size(), 1u) << Describe(TakeSnapshot(racine.At("sortie")));
}

// An export the disk cannot hold is told, and neither the target nor a
// temporary beside it is left.
TEST_F(Bibliotheque, OnAFullDiskAnExportIsToldAndLeavesNoFile)
{
    ScriptedDialogs fichiers;
    fichiers.answer = racine.At("sortie/export.kpt");
    racine.MakeFolder("sortie");
    // Stored sounds, so that the bank file is larger than the room.
    f.setCurrentPreset(2, 0, 0);
    ASSERT_TRUE(f.save());
    f.setCurrentPreset(2, 0, 1);
    ASSERT_TRUE(f.save());
    using Exporte = bool (ZelkInterface::*)();
    for (const Exporte exporte : {&ZelkInterface::exportBank, &ZelkInterface::exportSubbank, &ZelkInterface::exportPreset})
    {
        ScriptedLearnDialogs boites;
        {
            LimiteFichier plein(kDisquePresquePlein);
            EXPECT_FALSE((f.*exporte)());
        }
        EXPECT_EQ(boites.messages, std::vector<std::string>{std::string(ZelkInterface::kExportFailedTitle) + " | "
                                                             + ZelkInterface::kWriteFailedText});
        EXPECT_TRUE(TakeSnapshot(racine.At("sortie")).empty()) << Describe(TakeSnapshot(racine.At("sortie")));
        EXPECT_TRUE((f.*exporte)());
        EXPECT_TRUE(racine.Exists("sortie/export.kpt"));
        std::remove(racine.At("sortie/export.kpt").c_str());
    }
}
