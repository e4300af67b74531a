// Real plug-in processes on one data root: two hosts importing at once, one
// working from a library another process changed, two first starts, and
// changes killed half-way. Each child is a fresh process (the
// korvane_enfant_bibliotheque program); the library is read back as the
// next start lists it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "ProcessusBibliotheque.h"
#include "ScriptedDialogs.h"
#include "TempDataRoot.h"
#include "ZelkInterface.h"

namespace ProcessusBibliotheque
{

namespace
{
// Rounds per kind of change here; the stress binary runs many more.
constexpr int kToursCrash = 3;

struct ImportSimultane
{
    const char* cas;
    std::string premier;  // bank names stored in the two files
    std::string second;
    std::string attenduPremier; // the banks they end as
    std::string attenduSecond;
};
} // namespace

TEST(BibliothequePartagee, ImportsAtOnceKeepEveryBankWholeAndNamedOnce)
{
    const ImportSimultane cas[] = {
        {"two banks", "Xbank", "Ybank", "Xbank", "Ybank"},
        {"one bank twice", "Bass", "Bass", "Bass", "Bass0"},
    };
    for (const ImportSimultane& c : cas)
    {
        TempDataRoot racine;
        const Contenu contenu = ContenuRegulier("x", 12, 3);
        racine.WriteFile("1.kpt", FichierBanque(c.premier, contenu));
        racine.WriteFile("2.kpt", FichierBanque(c.second, contenu));
        const Liste avant = ListeAuDemarrage();
        {
            Enfant a({"importe", racine.At("1.kpt")});
            Enfant b({"importe", racine.At("2.kpt")});
            ASSERT_TRUE(a.AttendPret() && b.AttendPret()) << c.cas;
            a.Lance();
            b.Lance();
            EXPECT_EQ(a.Attend(), 0) << c.cas;
            EXPECT_EQ(b.Attend(), 0) << c.cas;
        }
        Liste attendue = avant;
        for (const std::string& banque : {c.attenduPremier, c.attenduSecond})
            for (const std::string& ligne : LignesDe(banque, contenu))
                attendue.insert(ligne);
        const Liste obtenue = ListeAuDemarrage();
        EXPECT_EQ(obtenue, attendue) << c.cas << "\n" << Difference(attendue, obtenue);
    }
}

// A started before B imported X; A's own import then works from the
// library as it now is: X is not renamed, both are there once.
TEST(BibliothequePartagee, AnImportAfterAnotherProcessImportedKeepsBoth)
{
    TempDataRoot racine;
    const Contenu x = ContenuRegulier("x", 3, 2);
    const Contenu y = ContenuRegulier("y", 2, 2);
    racine.WriteFile("x.kpt", FichierBanque("X", x));
    racine.WriteFile("y.kpt", FichierBanque("Y", y));
    const Liste avant = ListeAuDemarrage();
    {
        Enfant a({"importe", racine.At("y.kpt")});
        ASSERT_TRUE(a.AttendPret());
        Enfant b({"importe", racine.At("x.kpt")});
        ASSERT_TRUE(b.AttendPret());
        b.Lance();
        ASSERT_EQ(b.Attend(), 0);
        a.Lance();
        ASSERT_EQ(a.Attend(), 0);
    }
    Liste attendue = avant;
    for (const auto& [banque, contenu] : {std::make_pair("X", x), std::make_pair("Y", y)})
        for (const std::string& ligne : LignesDe(banque, contenu))
            attendue.insert(ligne);
    const Liste obtenue = ListeAuDemarrage();
    EXPECT_EQ(obtenue, attendue) << Difference(attendue, obtenue);
}

namespace
{
// Far more than a start and a save take; reached only when one waits for a
// lock that is not let go.
constexpr auto kAttenteMax = std::chrono::seconds(60);

// The import's failure box, answered only once another process has started
// and saved into the library, and this process's loader could take the
// tree: neither may wait for the box.
struct BoiteQuiAttend : ScriptedDialogs
{
    PresetTree* arbre = nullptr;
    bool autreProcessusAFini = false;
    bool arbreLibre = false;

    void Warn(const std::string& title, const std::string& message) override
    {
        ScriptedDialogs::Warn(title, message);
        arbreLibre = std::async(std::launch::async, [this] { return bool(arbre->TryLock()); }).get();
        Enfant enfant({"enregistre"});
        std::atomic<bool> fini{false};
        std::thread lecteur([&] {
            std::string ligne;
            if (enfant.AttendPret())
            {
                enfant.Lance();
                fini = enfant.Ligne(ligne) && ligne == "fini" && enfant.Attend() == 0;
            }
        });
        const auto limite = std::chrono::steady_clock::now() + kAttenteMax;
        while (!fini && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        autreProcessusAFini = fini;
        enfant.Tue();
        lecteur.join();
    }
};
} // namespace

TEST(BibliothequePartagee, TheImportFailureBoxLeavesTheLibraryFreeForOthers)
{
    TempDataRoot racine;
    // The file's first record, then another where the bank's name belongs.
    racine.WriteFile("pas-une-banque.kpt", std::string("ZELK\0\x04" "0000" "BNK1\0\x01" "B", 17));
    CKorvaner k;
    ZelkInterface f(&k, nullptr);
    BoiteQuiAttend boite;
    boite.arbre = k.Arbre();
    boite.answer = racine.At("pas-une-banque.kpt");
    f.importBank();
    ASSERT_EQ(boite.warnings.size(), 1u);
    EXPECT_TRUE(boite.arbreLibre);
    EXPECT_TRUE(boite.autreProcessusAFini);
}

TEST(BibliothequePartagee, TwoFirstStartsInstallTheFactoryBankOnce)
{
    TempDataRoot racine;
    const Demarrages bilan = DeuxPremiersDemarrages();
    EXPECT_EQ(bilan.statutA, 0);
    EXPECT_EQ(bilan.statutB, 0);
    EXPECT_EQ(bilan.banques, (std::set<std::string>{"Korvane2*", "Default_Bank"}));
    EXPECT_EQ(bilan.presetsUsine, 9) << "the nine factory presets, once";
}

// A bank folder that lost its name file: the next start lists its presets
// under the repair's name, makes no other bank and moves nothing aside.
TEST(BibliothequePartagee, AStartKeepsABankThatLostItsNameFile)
{
    TempDataRoot racine;
    const PresetFolders dossiers(racine);
    dossiers.SubBank(0, 0, "S");
    Liste attendue;
    for (int p = 0; p < 6; ++p)
    {
        dossiers.Preset(0, 0, p, "p" + std::to_string(p), "Osc1 0.5\n");
        attendue.insert(std::string(PresetTree::kDefaultBankText) + "\tS\tp" + std::to_string(p));
    }
    const Liste obtenue = ListeAuDemarrage();
    EXPECT_EQ(obtenue, attendue) << Difference(attendue, obtenue);
    EXPECT_FALSE(racine.Exists("quarantine"));
}

TEST(BibliothequeCrash, AChangeKilledAnywhereLeavesTheOldOrTheNewLibrary)
{
    unsigned graine = 1;
    for (const Changement& changement : Changements())
    {
        const Bilan bilan = ToursDeCrash(changement, kToursCrash, graine++);
        EXPECT_EQ(bilan.fautes, 0) << bilan.premiereFaute;
        EXPECT_EQ(bilan.tours, kToursCrash) << changement.nom;
    }
}
}  // namespace ProcessusBibliotheque
