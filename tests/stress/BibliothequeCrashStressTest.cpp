// Many rounds of plug-in processes killed with SIGKILL at a random moment of
// an import, a bank rename, a sub-bank rename or a bank delete: the next
// start must list the library as it was before the change or as it is after
// it, every bank, sub-bank and preset once. Also two first starts at once.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

#include "ProcessusBibliotheque.h"
#include "TempDataRoot.h"

namespace ProcessusBibliotheque
{

namespace
{
constexpr int kToursCrash = 25;
constexpr int kToursDemarrage = 10;

class BibliothequeCrashStress : public ::testing::TestWithParam<size_t>
{
};
} // namespace

// One kind of change per case, so that each stays within a test's time.
TEST_P(BibliothequeCrashStress, AChangeKilledAnywhereLeavesTheOldOrTheNewLibrary)
{
    const Changement changement = Changements()[GetParam()];
    const Bilan bilan = ToursDeCrash(changement, kToursCrash, 1000u + unsigned(GetParam()));
    std::cout << changement.nom << " (" << bilan.dureeUs << " us): " << bilan.tours << " rounds, " << bilan.avant
              << " old, " << bilan.apres << " new, " << bilan.fautes << " faults\n";
    EXPECT_EQ(bilan.fautes, 0) << bilan.premiereFaute;
    EXPECT_EQ(bilan.tours, kToursCrash) << changement.nom;
}

INSTANTIATE_TEST_SUITE_P(EveryChange, BibliothequeCrashStress,
                         ::testing::Range(size_t(0), Changements().size()));

TEST(BibliothequeDemarrageStress, FirstStartsAtOnceInstallTheFactoryBankOnce)
{
    for (int t = 0; t < kToursDemarrage; ++t)
    {
        TempDataRoot racine;
        const Demarrages bilan = DeuxPremiersDemarrages();
        EXPECT_EQ(bilan.presetsUsine, 9) << "round " << t;
        EXPECT_EQ(bilan.banques, (std::set<std::string>{"Korvane2*", "Default_Bank"})) << "round " << t;
    }
    std::cout << "first starts at once: " << kToursDemarrage << " rounds\n";
}
}  // namespace ProcessusBibliotheque
