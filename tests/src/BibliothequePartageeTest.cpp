// Real plug-in processes on one data root: two hosts importing at once, one
// working from a library another process changed, two first starts, and
// changes killed half-way. Each child is a fresh process (the
// korvane_enfant_bibliotheque program); the library is read back as the
// next start lists it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PresetFolders.h"
#include "PresetTree.h"
#include "ProcessusBibliotheque.h"
#include "TempDataRoot.h"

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
