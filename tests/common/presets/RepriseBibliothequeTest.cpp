// What a killed process or a stranger leaves in the preset folders, and what
// the next tree makes of it: a renumbering half done, a link, leftovers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "TempDataRoot.h"
#include "PresetTree.h"
#include "Renumerotation.h"

namespace fs = std::filesystem;

namespace
{
void SubBankAt(const TempDataRoot& root, const std::string& path, const std::string& name)
{
    root.WriteFile(path + "/NomBanque", name);
    root.WriteFile(path + "/I0/NomInstrument", "p");
    root.WriteFile(path + "/I0/Parametres", "Osc1 0.5\n");
}

// A bank folder of any name under save/, with one sub-bank per name.
void BankAt(const TempDataRoot& root, const std::string& folder, const std::string& name,
            const std::vector<std::string>& subBanks = {"S"})
{
    root.WriteFile("save/" + folder + "/NomPreset", name);
    for (size_t s = 0; s < subBanks.size(); ++s)
        SubBankAt(root, "save/" + folder + "/B" + std::to_string(s), subBanks[s]);
}

class RepriseTest : public ::testing::Test
{
protected:
    void Bank(const std::string& folder, const std::string& name, const std::vector<std::string>& subBanks = {"S"})
    {
        BankAt(root, folder, name, subBanks);
    }
    void SubBank(const std::string& path, const std::string& name) { SubBankAt(root, path, name); }

    // "bank(sub,sub) " per bank.
    static std::string Listing(const PresetTree& tree)
    {
        std::string all;
        for (int b = 0; b < tree.GetNbBank(); ++b)
        {
            all += tree.lectureNomFichier(b) + "(";
            for (int s = 0; s < tree.GetNbrBanque(b); ++s)
                all += (s > 0 ? "," : "") + tree.lectureNomBanque(b, s);
            all += ") ";
        }
        return all;
    }

    void Age(const std::string& relative)
    {
        fs::last_write_time(root.At(relative), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }

    TempDataRoot root;
    PluginSpecific names{"Korvane2", "ZELK"};
};

struct Interrompue
{
    const char* cas;
    const char* journal; // its phase; null for a journal cut short
    std::vector<std::pair<std::string, std::string>> banks; // folder under save/, bank name
    const char* expected;
};
} // namespace

// Two banks "b" (P0) and "a" (P1) were being sorted: P1 to 0, P0 to 1.
TEST_F(RepriseTest, AKilledRenumberingIsUndoneInItsFirstPassAndFinishedInItsSecond)
{
    const std::string moves = "save\nP\n2\nP1 0\nP0 1\n";
    const Interrompue cases[] = {
        {"first pass, one move done", "1", {{"0", "a"}, {"P0", "b"}}, "b(S) a(S) "},
        {"first pass, both done", "1", {{"0", "a"}, {"1", "b"}}, "b(S) a(S) "},
        {"second pass, nothing done", "2", {{"0", "a"}, {"1", "b"}}, "a(S) b(S) "},
        {"second pass, one move done", "2", {{"P0", "a"}, {"1", "b"}}, "a(S) b(S) "},
        {"a journal cut short moves nothing", nullptr, {{"P0", "b"}, {"P1", "a"}}, "b(S) a(S) "},
    };
    for (const Interrompue& c : cases)
    {
        TempDataRoot fresh;
        for (const auto& [folder, name] : c.banks)
            BankAt(fresh, folder, name);
        fresh.WriteFile(Renumerotation::kJournal, c.journal != nullptr ? c.journal + ("\n" + moves) : "2\nsave\n");
        auto tree = std::make_unique<PresetTree>(names);
        EXPECT_EQ(Listing(*tree), c.expected) << c.cas;
        EXPECT_FALSE(fresh.Exists(Renumerotation::kJournal)) << c.cas;
        EXPECT_FALSE(fresh.Exists("save/0") || fresh.Exists("save/1")) << c.cas;
    }
}

TEST_F(RepriseTest, ARenumberingOfSubBanksIsUndoneThroughTheSameJournal)
{
    root.WriteFile("save/P0/NomPreset", "A");
    SubBank("save/P0/0", "x");
    SubBank("save/P0/B0", "y");
    root.WriteFile(Renumerotation::kJournal, "1\nsave/P0\nB\n2\nB1 0\nB0 1\n");
    auto tree = std::make_unique<PresetTree>(names);
    EXPECT_EQ(Listing(*tree), "A(y,x) ");
    EXPECT_EQ(root.ReadFile("save/P0/B1/NomBanque"), "x");
}

TEST_F(RepriseTest, AJournalNamingAFolderOutsideTheLibraryMovesNothing)
{
    Bank("P0", "A");
    root.WriteFile("elsewhere/0/keep", "x");
    root.WriteFile(Renumerotation::kJournal, "2\nsave/../elsewhere\nP\n1\nP0 0\n");
    auto tree = std::make_unique<PresetTree>(names);
    EXPECT_EQ(root.ReadFile("elsewhere/0/keep"), "x");
    EXPECT_FALSE(root.Exists("elsewhere/P0"));
    EXPECT_FALSE(root.Exists(Renumerotation::kJournal));
    EXPECT_EQ(Listing(*tree), "A(S) ");
}

// Another tree, in this process or another, is told through the lock file's
// generation that the folders were put back and reads them again.
TEST_F(RepriseTest, ATreeFindingAJournalTellsTheOthersToReadTheFoldersAgain)
{
    Bank("P0", "b");
    Bank("P1", "a");
    auto other = std::make_unique<PresetTree>(names);
    fs::rename(root.At("save/P1"), root.At("save/0"));
    root.WriteFile(Renumerotation::kJournal, "2\nsave\nP\n2\nP1 0\nP0 1\n");
    fs::rename(root.At("save/P0"), root.At("save/1"));
    auto tree = std::make_unique<PresetTree>(names);
    EXPECT_EQ(Listing(*tree), "a(S) b(S) ");
    other->UpdateSessionTree();
    EXPECT_EQ(Listing(*other), "a(S) b(S) ");
}

TEST_F(RepriseTest, DeletingABankThatIsALinkLeavesItsTargetWhole)
{
    Bank("P0", "A");
    Bank("P1", "B");
    Bank("P2", "C");
    auto tree = std::make_unique<PresetTree>(names);
    // A stranger swaps P1 for a link to a folder outside the library.
    fs::rename(root.At("save/P1"), root.At("elsewhere"));
    fs::create_directory_symlink(root.At("elsewhere"), root.At("save/P1"));
    EXPECT_EQ(tree->SuprimeRepertoireFichier(1), 0);
    EXPECT_EQ(root.ReadFile("elsewhere/NomPreset"), "B");
    EXPECT_EQ(root.ReadFile("elsewhere/B0/I0/Parametres"), "Osc1 0.5\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root.At("quarantine/save_P1"))));
    EXPECT_EQ(Listing(*tree), "A(S) C(S) ");
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), "C");
}

TEST_F(RepriseTest, DeletesRemoveTheirFolderInOneStepAndNeverReachThroughALink)
{
    Bank("P0", "A", {"S", "T"});
    Bank("P1", "B");
    auto tree = std::make_unique<PresetTree>(names);
    // P0/B1/I0 becomes a link to B's preset: deleting sub-bank T of A must
    // not delete B's preset through it.
    fs::remove_all(root.At("save/P0/B1/I0"));
    fs::create_directory_symlink(root.At("save/P1/B0/I0"), root.At("save/P0/B1/I0"));
    EXPECT_EQ(tree->SuprimeRepertoireBanque(0, 1), 0);
    EXPECT_EQ(root.ReadFile("save/P1/B0/I0/Parametres"), "Osc1 0.5\n");
    EXPECT_FALSE(root.Exists("save/P0/B1"));
    for (const auto& entry : fs::directory_iterator(root.At("save/P0")))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "nothing hidden left";
}

TEST_F(RepriseTest, TheScanMovesLinksAndLeftoversAsideAndNeverListsThem)
{
    Bank("P0", "A");
    Bank("P1", "B");
    root.WriteFile("secret", "keep");
    fs::create_directory_symlink(root.At("save/P0"), root.At("save/P2"));
    fs::remove(root.At("save/P1/B0/I0/Parametres"));
    fs::create_symlink(root.At("secret"), root.At("save/P1/B0/I0/Parametres"));
    root.WriteFile("save/P0/B0/I0/Parametres.Ab12Cd", "killed write");
    Age("save/P0/B0/I0/Parametres.Ab12Cd");
    root.WriteFile("save/P0/B0/I0/Parametres.Zz99Yy", "a write going on");
    root.WriteFile("autoload/Pads.kpt.x9Y8z7", "killed copy");
    Age("autoload/Pads.kpt.x9Y8z7");
    root.WriteFile("autoload/Notes.backup", "the user's");
    Age("autoload/Notes.backup");
    names.exportExt = ".kpt";
    root.WriteFile("save/.import-Qw12Er/NomPreset", "Half");
    SubBank("save/.import-Qw12Er/B0", "S");
    root.WriteFile("save/.supprime-P5/NomPreset", "Gone");

    auto tree = std::make_unique<PresetTree>(names);
    EXPECT_EQ(Listing(*tree), "A(S) B(S) ");
    for (const char* moved : {"save_P2", "save_P1_B0_I0_Parametres", "save_P0_B0_I0_Parametres.Ab12Cd",
                              "autoload_Pads.kpt.x9Y8z7", "save_.import-Qw12Er"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(root.At(std::string("quarantine/") + moved)))) << moved;
    EXPECT_TRUE(root.Exists("save/P0/B0/I0/Parametres.Zz99Yy")) << "too young to be a leftover";
    EXPECT_TRUE(root.Exists("autoload/Notes.backup")) << "not a bank file's sibling";
    EXPECT_FALSE(root.Exists("save/.supprime-P5"));
    EXPECT_FALSE(root.Exists("save/P2"));
    EXPECT_EQ(root.ReadFile("secret"), "keep");
    EXPECT_EQ(root.ReadFile("save/P0/B0/I0/Parametres"), "Osc1 0.5\n");
}

// A file of the user's named like a bank folder, with a bank after the gap
// it makes: the scan renumbers that bank into its place, and the file goes
// to the quarantine rather than being replaced.
TEST_F(RepriseTest, AFileNamedLikeABankFolderIsKeptWhenTheScanRenumbers)
{
    Bank("P0", "A");
    Bank("P1", "B");
    root.WriteFile("save/P2", "the user's notes");
    Bank("P3", "D");
    auto tree = std::make_unique<PresetTree>(names);
    EXPECT_EQ(Listing(*tree), "A(S) B(S) D(S) ");
    EXPECT_EQ(root.ReadFile("save/P2/NomPreset"), "D");
    EXPECT_EQ(root.ReadFile("quarantine/save_P2"), "the user's notes");
}

namespace
{
// The user the test runs the deletion as: root may remove anything, so a
// test run as root hands the work to a child process without its rights.
constexpr uid_t kUtilisateurSansDroits = 65534;

// Runs `travail` as a user who cannot write into read-only folders; its
// result, or -1000 when it could not run.
int SansDroits(const TempDataRoot& root, const std::function<int()>& travail)
{
    if (::geteuid() != 0)
        return travail();
    fs::path chemin(root.Path());
    for (auto it = fs::recursive_directory_iterator(chemin); it != fs::recursive_directory_iterator(); ++it)
        ::lchown(it->path().c_str(), kUtilisateurSansDroits, kUtilisateurSansDroits);
    ::chown(chemin.c_str(), kUtilisateurSansDroits, kUtilisateurSansDroits);
    int tube[2];
    if (::pipe(tube) != 0)
        return -1000;
    const pid_t enfant = ::fork();
    if (enfant == 0)
    {
        ::close(tube[0]);
        int resultat = -1000;
        if (::setresgid(kUtilisateurSansDroits, kUtilisateurSansDroits, kUtilisateurSansDroits) == 0
            && ::setresuid(kUtilisateurSansDroits, kUtilisateurSansDroits, kUtilisateurSansDroits) == 0)
            resultat = travail();
        (void)!::write(tube[1], &resultat, sizeof resultat);
        ::_exit(0);
    }
    ::close(tube[1]);
    int resultat = -1000;
    if (::read(tube[0], &resultat, sizeof resultat) != sizeof resultat)
        resultat = -1000;
    ::close(tube[0]);
    ::waitpid(enfant, nullptr, 0);
    return resultat;
}
} // namespace

// A bank made read-only cannot be deleted: the delete says so and leaves it
// whole under its name, with nothing hidden beside it.
TEST_F(RepriseTest, DeletingAReadOnlyBankIsRefusedAndLeavesItWhole)
{
    Bank("P0", "A");
    Bank("P1", "B", {"S", "T"});
    auto tree = std::make_unique<PresetTree>(names);
    ::chmod(root.At("save/P1").c_str(), 0555);
    const FolderSnapshot avant = TakeSnapshot(root.At("save"));
    const int statut = SansDroits(root, [&] { return tree->SuprimeRepertoireFichier(1); });
    ASSERT_NE(statut, -1000);
    EXPECT_NE(statut, 0);
    ::chmod(root.At("save/P1").c_str(), 0755);
    const FolderSnapshot apres = TakeSnapshot(root.At("save"));
    EXPECT_EQ(apres, avant) << Describe(apres);
}
