// The plug-in reading and writing its presets' parameter files in a library
// under a fresh data root.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "CBank.h"
#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "ParamDefaults.h"
#include "ParamIndexMap.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "RecordBanque.h"
#include "RouteEnregistree.h"
#include "TempDataRoot.h"
#include "VstAbi.h"

namespace
{
using route::MoteurEnregistreur;

// How often the plug-in asked the host to refresh its display.
int sMajAffichage = 0;

VstIntPtr RappelHoteVersion(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    if (opcode == vst::kAudioMasterUpdateDisplay)
        ++sMajAffichage;
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int kIndexEssai = 1;     // a plain value parameter
constexpr int kIndexCable = 588;   // an input jack

// The plug-in on the process's tree of the data root in use.
struct Greffon
{
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    route::Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur, &RappelHoteVersion};

    Greffon() { k.AttacheArbre(arbre); }
    ~Greffon()
    {
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
    }
};

struct Racine
{
    TempDataRoot racine;
};

// A fresh data root, then the plug-in on it.
struct BibliothequeGreffon : Racine, Greffon
{
};

// The value line of kIndexEssai in a parameter file.
std::string LigneEssai(const char* valeur)
{
    return std::string("TEMPS_SLOP_VCA1 ") + valeur + "\n";
}

// One user bank "U" with one sub-bank "S" of the given presets, each with
// its own value of kIndexEssai.
bool Remplit(const TempDataRoot& racine, const std::vector<std::pair<std::string, std::string>>& presets)
{
    const PresetFolders dossiers(racine);
    dossiers.Bank(0, std::string("U") + '\0');
    dossiers.SubBank(0, 0, std::string("S") + '\0');
    for (size_t p = 0; p < presets.size(); ++p)
        dossiers.Preset(0, 0, int(p), presets[p].first + '\0', presets[p].second);
    return true;
}

// Another process on the same data root, forked before this one starts any
// thread: on the word it changes the library through a tree of its own,
// then exits.
class AutreProcessus
{
public:
    using Action = std::function<bool(PresetTree&)>;
    explicit AutreProcessus(const Action& action)
    {
        if (::pipe(tube_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        char mot = 0;
        bool fait = ::read(tube_[0], &mot, 1) == 1;
        if (fait)
        {
            PresetTree arbre(PluginSpecific("Korvane2", "ZELK"));
            fait = action(arbre);
        }
        ::_exit(fait ? 0 : 1);
    }
    ~AutreProcessus()
    {
        if (pid_ > 0 && !attendu_)
            Lance();
    }
    // Lets it act and waits for it; true when it did.
    bool Lance()
    {
        attendu_ = true;
        if (pid_ <= 0 || ::write(tube_[1], "x", 1) != 1)
            return false;
        int statut = 0;
        return ::waitpid(pid_, &statut, 0) == pid_ && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }

private:
    int tube_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool attendu_ = false;
};

// A library of presets "c" and "d" that another process changes while this
// one holds "d". The other process is forked before this one's plug-in exists.
struct AvantLeGreffon
{
    TempDataRoot racine;
    bool fait = Remplit(racine, {{"c", LigneEssai("1.000000e-01")}, {"d", LigneEssai("2.000000e-01")}});
    AutreProcessus autre;

    explicit AvantLeGreffon(const AutreProcessus::Action& action) : autre(action) {}
    AvantLeGreffon(const std::function<bool(const TempDataRoot&)>& remplit, const AutreProcessus::Action& action)
        : fait(remplit(racine)), autre(action)
    {
    }
};

// User banks of the given names in that order, each with one sub-bank "S"
// of presets "b0" and "b1"; preset p of bank b holds the value 0.b p.
bool BanquesJumelles(const TempDataRoot& racine, const std::vector<std::string>& banques)
{
    const PresetFolders dossiers(racine);
    for (int b = 0; b < int(banques.size()); ++b)
    {
        dossiers.Bank(b, banques[size_t(b)] + '\0');
        dossiers.SubBank(b, 0, std::string("S") + '\0');
        for (int p = 0; p < 2; ++p)
            dossiers.Preset(b, 0, p, "b" + std::to_string(p) + '\0',
                            LigneEssai(("0." + std::to_string(b + 1) + std::to_string(p + 1) + "e+00").c_str()));
    }
    return true;
}

// The parameter file of the preset of that name in sub-bank 0 of the bank
// of that name, as the folders hold it now.
std::string FichierDe(const TempDataRoot& racine, const std::string& banque, const std::string& preset)
{
    for (int b = 0; racine.Exists(PresetFolders::BankPath(b)); ++b)
        if (racine.ReadFile(PresetFolders::BankPath(b) + "/NomPreset").c_str() == banque)
            for (int p = 0; racine.Exists(PresetFolders::PresetPath(b, 0, p)); ++p)
                if (racine.ReadFile(PresetFolders::PresetPath(b, 0, p) + "/NomInstrument").c_str() == preset)
                    return racine.ReadFile(PresetFolders::PresetPath(b, 0, p) + "/Parametres");
    return "(none)";
}

// Banks "A" and "C"; on the word another process acts on them, by default
// renaming "C" to "0C", which sorts first: A's folder number changes.
struct BanquesRenumerotees : AvantLeGreffon, Greffon
{
    explicit BanquesRenumerotees(const AutreProcessus::Action& action = [](PresetTree& a) {
        return a.EcritureNomFichier("0C", 1) == PresetTree::kOk;
    })
        : AvantLeGreffon([](const TempDataRoot& r) { return BanquesJumelles(r, {"A", "C"}); }, action)
    {
    }
};

struct DeuxProcessus : AvantLeGreffon, Greffon
{
    explicit DeuxProcessus(const AutreProcessus::Action& action) : AvantLeGreffon(action) {}

    // Each preset's parameter file on disk, by preset name.
    std::map<std::string, std::string> Fichiers() const
    {
        std::map<std::string, std::string> f;
        for (int p = 0; racine.Exists(PresetFolders::PresetPath(0, 0, p)); ++p)
        {
            const std::string chemin = PresetFolders::PresetPath(0, 0, p);
            f[racine.ReadFile(chemin + "/NomInstrument").c_str()] = racine.ReadFile(chemin + "/Parametres");
        }
        return f;
    }
};
} // namespace

TEST(KorvanerFichier, ASaveAfterAnotherProcessChangedTheLibraryLandsInItsPresetByName)
{
    struct Cas
    {
        const char* quoi;
        AutreProcessus::Action action;
    };
    const Cas cas[] = {
        {"adds a preset that sorts first",
         [](PresetTree& a) {
             std::string nom = "b";
             return a.CreerRepertoireInstrument(nom, 0, 0) == PresetTree::kOk;
         }},
        {"deletes the preset before it", [](PresetTree& a) { return a.SuprimeRepertoireInstrument(0, 0, 0) == 0; }},
        {"renames the one before it past it",
         [](PresetTree& a) { return a.EcritureNomInstrument("e", 0, 0, 0) == PresetTree::kOk; }},
    };
    for (const Cas& c : cas)
    {
        DeuxProcessus d(c.action);
        ASSERT_EQ(d.k.SetIndicePreset(0, 0, 1), 0) << c.quoi;
        ASSERT_EQ(d.k.NomInstrumentArbre(), "d");
        d.k.setParameter(kIndexEssai, 0.9f);
        const float ecrite = d.k.getParameter(kIndexEssai);
        ASSERT_TRUE(d.autre.Lance()) << c.quoi;
        std::map<std::string, std::string> avant = d.Fichiers();

        ASSERT_EQ(d.k.WriteKorvaneParameter(), 0) << c.quoi;
        std::map<std::string, std::string> apres = d.Fichiers();
        EXPECT_NE(apres["d"], avant["d"]) << c.quoi;
        avant.erase("d");
        apres.erase("d");
        EXPECT_EQ(apres, avant) << c.quoi << ": no other preset changed";
        EXPECT_EQ(d.k.NomInstrumentArbre(), "d") << c.quoi;

        d.k.setParameter(kIndexEssai, 0.0f);
        ASSERT_EQ(d.k.ReadKorvaneParameter(), 0);
        EXPECT_EQ(d.k.getParameter(kIndexEssai), ecrite) << c.quoi;
    }
}

TEST(KorvanerFichier, ASaveRecreatesItsPresetWhenAnotherProcessDeletedIt)
{
    DeuxProcessus d([](PresetTree& a) { return a.SuprimeRepertoireInstrument(0, 0, 1) == 0; });
    ASSERT_EQ(d.k.SetIndicePreset(0, 0, 1), 0);
    ASSERT_TRUE(d.autre.Lance());
    const std::string c = d.Fichiers()["c"];
    ASSERT_EQ(d.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(d.arbre->GetNbrInstrument(0, 0), 2);
    EXPECT_EQ(d.k.NomInstrumentArbre(), "d");
    EXPECT_EQ(d.Fichiers()["c"], c);
}

TEST(KorvanerFichier, AFileWithAnEndlessLineFailsAndKeepsTheSoundThatWasPlaying)
{
    TempDataRoot racine;
    const std::string longue = LigneEssai("7.000000e-01") + std::string(1 << 20, 'x') + "\n" + LigneEssai("8.0e-01");
    Remplit(racine, {{"a", LigneEssai("3.000000e-01")}, {"long", longue}});
    Greffon g;
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 0), 0);
    const float avant = g.k.getParameter(kIndexEssai);
    EXPECT_NE(g.k.SetIndicePreset(0, 0, 1), 0);
    EXPECT_EQ(g.k.getParameter(kIndexEssai), avant);
    EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 1) + "/Parametres"), longue);
}

TEST(KorvanerFichier, ASaveAfterMovingOntoAPresetWithoutFileWritesThatPreset)
{
    TempDataRoot racine;
    Remplit(racine, {{"a", LigneEssai("3.000000e-01")}, {"b", ""}});
    const std::string fichierB = racine.At(PresetFolders::PresetPath(0, 0, 1) + "/Parametres");
    std::filesystem::remove(fichierB);
    Greffon g;
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 0), 0);
    EXPECT_EQ(g.k.SetIndicePreset(0, 0, 1), 1);
    ASSERT_EQ(g.k.WriteKorvaneParameter(), 0);
    EXPECT_TRUE(std::filesystem::exists(fichierB));
    EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"), LigneEssai("3.000000e-01"));
}

// A preset read tells the host to show it; a preset whose file cannot be
// read changes nothing the host shows.
TEST(KorvanerFichier, AReadPresetRefreshesTheHostsDisplay)
{
    TempDataRoot racine;
    Remplit(racine, {{"a", LigneEssai("3.000000e-01")}, {"b", ""}});
    std::filesystem::remove(racine.At(PresetFolders::PresetPath(0, 0, 1) + "/Parametres"));
    Greffon g;
    sMajAffichage = 0;
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 0), 0);
    EXPECT_EQ(sMajAffichage, 1);
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 1), 1);
    EXPECT_EQ(sMajAffichage, 1);
}

// A save whose file cannot be opened says so with 1; the sound and the
// other presets stay as they were.
TEST(KorvanerFichier, ASaveThatCannotOpenItsFileAnswersOne)
{
    TempDataRoot racine;
    Remplit(racine, {{"a", LigneEssai("3.000000e-01")}, {"b", LigneEssai("4.000000e-01")}});
    Greffon g;
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 1), 0);
    g.k.setParameter(kIndexEssai, 0.75f);
    const float avant = g.k.getParameter(kIndexEssai);
    // Its folder goes from under the library's feet: nowhere to write the file.
    std::filesystem::remove_all(racine.At(PresetFolders::PresetPath(0, 0, 1)));
    EXPECT_EQ(g.k.WriteKorvaneParameter(), 1);
    EXPECT_EQ(g.k.getParameter(kIndexEssai), avant);
    EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"), LigneEssai("3.000000e-01"));
}

TEST(KorvanerFichier, AProcessKilledWhileSavingLeavesEachPresetWholeOldOrNew)
{
    // A host crash in the middle of saves: the saved preset holds one whole
    // file, its last or its next, and nothing else changes.
    constexpr int kTours = 6;
    constexpr int kSauvesAvantTir = 2;
    const char* const kValeurs[] = {"2.500000e-01", "7.500000e-01"};
    std::mt19937 hasard(45);
    for (int tour = 0; tour < kTours; ++tour)
    {
        TempDataRoot racine;
        Remplit(racine, {{"a", LigneEssai("1.000000e-01")}, {"b", LigneEssai("2.000000e-01")}});
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0)
        {
            Greffon g;
            g.k.SetIndicePreset(0, 0, 0);
            for (int i = 0;; ++i)
            {
                g.k.setParameter(kIndexEssai, float(std::atof(kValeurs[i % 2])));
                if (g.k.WriteKorvaneParameter() != 0 || ::write(tube[1], "s", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(tube[1]);
        char mot = 0;
        for (int n = 0; n < kSauvesAvantTir; ++n)
            ASSERT_EQ(::read(tube[0], &mot, 1), 1) << tour;
        std::this_thread::sleep_for(std::chrono::microseconds(hasard() % 20000));
        ::kill(enfant, SIGKILL);
        int statut = 0;
        ::waitpid(enfant, &statut, 0);
        ::close(tube[0]);

        const std::string a = racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres");
        EXPECT_NE(a.find("\nCHOIX_NBR_POLYPHONIE "), std::string::npos) << tour << ": a whole file";
        EXPECT_EQ(a.back(), '\n') << tour;
        EXPECT_TRUE(a.find(LigneEssai(kValeurs[0])) != std::string::npos
                    || a.find(LigneEssai(kValeurs[1])) != std::string::npos)
            << tour;
        EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 1) + "/Parametres"), LigneEssai("2.000000e-01"))
            << tour;
        PresetTree apres(PluginSpecific("Korvane2", "ZELK"));
        ASSERT_EQ(apres.GetNbBank(), 1) << tour;
        ASSERT_EQ(apres.GetNbrInstrument(0, 0), 2) << tour;
        EXPECT_EQ(apres.lectureNomInstrument(0, 0, 0), "a") << tour;
        EXPECT_EQ(apres.lectureNomInstrument(0, 0, 1), "b") << tour;
    }
}

TEST(KorvanerFichier, AnEmptyLibraryStillSendsTheDefaultPatch)
{
    BibliothequeGreffon b;
    b.journal.Efface();
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 1);
    EXPECT_FALSE(b.journal.Commandes().empty());
    EXPECT_EQ(b.k.NbrInstruments(), 0);
    // Empty lists store 0 in their selectors, never a division by zero.
    EXPECT_EQ(b.k.SetIndicePreset(0, 5, 5), 1);
    for (int index = kIndexSelecteurBanque; index <= kIndexSelecteurPreset; ++index)
        EXPECT_EQ(b.k.Programme().valeurs[SlotParametre(index)], 0.0f) << index;
}

TEST(KorvanerFichier, SavingIntoAnEmptyLibraryCreatesTheLevelsAndReadsBack)
{
    BibliothequeGreffon b;
    b.k.setParameter(kIndexEssai, 0.25f);
    b.k.Programme().valeurs[SlotParametre(kIndexCable)] = 94.0f;
    const float ecrite = b.k.getParameter(kIndexEssai);
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(b.arbre->GetNbBank(), 1);
    EXPECT_EQ(b.k.NbrInstruments(), 1);
    EXPECT_EQ(b.k.NomInstrumentArbre(), PresetTree::kDefaultPresetText);

    b.k.setParameter(kIndexEssai, 0.75f);
    b.k.Programme().valeurs[SlotParametre(kIndexCable)] = -1.0f;
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 0);
    EXPECT_EQ(b.k.getParameter(kIndexEssai), ecrite);
    EXPECT_EQ(b.k.Programme().valeurs[SlotParametre(kIndexCable)], 94.0f);
}

TEST(KorvanerFichier, SavingThroughAllWritesTheOriginPreset)
{
    BibliothequeGreffon b;
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    // Two banks in the list: the real one, then "All".
    b.k.setParameter(kIndexSelecteurBanque, 0.5f);
    ASSERT_EQ(b.k.GetIndiceFichier(), 1);
    b.k.setParameter(kIndexEssai, 0.25f);
    const float ecrite = b.k.getParameter(kIndexEssai);
    ASSERT_EQ(b.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(b.arbre->GetNbrInstrument(0, 0), 1);

    b.k.setParameter(kIndexSelecteurBanque, 0.0f);
    b.k.setParameter(kIndexEssai, 0.75f);
    EXPECT_EQ(b.k.ReadKorvaneParameter(), 0);
    EXPECT_EQ(b.k.getParameter(kIndexEssai), ecrite);
}

// A value stored by file key lands in the slot the key carries and nowhere
// else; a key that stores nothing leaves the whole record alone.
TEST(KorvanerFichier, AffecteParametreStoresByKeyAndIgnoresWhatItDoesNotStore)
{
    constexpr float kValeur = 0.3125f;
    constexpr int kAucun = -1;
    const struct
    {
        const char* cle;
        int index; // whose slot takes the value, kAucun for none
    } cas[] = {
        {"TEMPS_SLOP_VCA1", kIndexEssai},
        {"CHORUS_DRY", 287},       // the chorus pair carries each other's slot
        {"LINK2_SUPERMIXE", 526},  // stored although the key lookup does not know it
        {"temps_slop_vca1", kAucun},
        {"TEMPS_SLOP_VCA", kAucun},
        {"ON_LFO_SEQUENCEUR", kAucun}, // momentary
        {"FICHIER_MENU", kAucun},      // a selector
        {"", kAucun},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.cle);
        CKorvaner k;
        const ParamProgramme avant = k.Programme();
        k.AffecteParametre(c.cle, kValeur);
        const int slotAttendu = c.index == kAucun ? kAucun : SlotParametre(c.index);
        for (int s = 0; s < kNbrSlots; ++s)
            EXPECT_EQ(k.Programme().valeurs[s], s == slotAttendu ? kValeur : avant.valeurs[s]) << "slot " << s;
    }
}

TEST(KorvanerFichier, ASaveLandsOnTheHeldPresetAmongPresetsOfOneName)
{
    // Sub-bank "S" of an imported bank holds two presets whose names are
    // equal, or become equal once cleaned for the name files; the second
    // one is held and saved.
    struct Cas
    {
        const char* quoi;
        std::string premier, second;
    };
    const std::string prefixe(CBank::kMaxNameLength, 'x');
    const Cas cas[] = {
        {"one name twice", "Init", "Init"},
        {"accented letters", "Fl\xC3\xBBte", "Fl\xC3\xB6te"},
        {"a slash", "a/b", "a_b"},
        {"a space", "Pad 1", "Pad_1"},
        {"the first 255 bytes", prefixe + "1", prefixe + "2"},
        {"control characters", "A\x01", "A\x02"},
    };
    for (const Cas& c : cas)
    {
        BibliothequeGreffon b;
        const std::string preset = Record("PRST", c.premier) + Record("NBPA", "01") + Record("PARA", "TEMPS_SLOP_VCA1")
                                   + Record("PARV", "1.0e-01") + Record("PRST", c.second) + Record("NBPA", "01")
                                   + Record("PARA", "TEMPS_SLOP_VCA1") + Record("PARV", "2.0e-01");
        b.racine.WriteFile("j.kpt", Record("ZELK", "0000") + Record("BANK", "J") + Record("NBSB", "01")
                                        + Record("SBNK", "S") + Record("NBPR", "02") + preset);
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&b.arbre->Specific()));
        ASSERT_EQ(io->OpenAbsolute(b.racine.At("j.kpt").c_str(), "rb"), CCPFileIO::kOk) << c.quoi;
        ASSERT_EQ(b.k.ImportBank(io.get()), 0) << c.quoi;
        io->Close();
        const std::string i0 = PresetFolders::PresetPath(0, 0, 0);
        const std::string i1 = PresetFolders::PresetPath(0, 0, 1);
        EXPECT_NE(b.racine.ReadFile(i0 + "/NomInstrument"), b.racine.ReadFile(i1 + "/NomInstrument"))
            << c.quoi << ": names unique within the sub-bank";

        ASSERT_EQ(b.k.SetIndicePreset(0, 0, 1), 0) << c.quoi;
        b.k.setParameter(kIndexEssai, 0.9f);
        const std::string avant = b.racine.ReadFile(i0 + "/Parametres");
        ASSERT_EQ(b.k.WriteKorvaneParameter(), 0) << c.quoi;
        EXPECT_TRUE(b.racine.ReadFile(i0 + "/Parametres") == avant) << c.quoi << ": the twin is untouched";
        EXPECT_NE(b.racine.ReadFile(i1 + "/Parametres").find("\nCHOIX_NBR_POLYPHONIE "), std::string::npos)
            << c.quoi << ": the held preset is saved";
        EXPECT_EQ(b.k.GetIndiceInstrument(), 1) << c.quoi;
    }
}

// A library an older version left with two presets of one name.
TEST(KorvanerFichier, ASaveLandsOnTheHeldOneOfTwoPresetsAlreadyOfOneName)
{
    TempDataRoot racine;
    Remplit(racine, {{"Init", LigneEssai("1.000000e-01")}, {"Init", LigneEssai("2.000000e-01")}});
    Greffon g;
    ASSERT_EQ(g.k.SetIndicePreset(0, 0, 1), 0);
    g.k.setParameter(kIndexEssai, 0.9f);
    ASSERT_EQ(g.k.WriteKorvaneParameter(), 0);
    EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"), LigneEssai("1.000000e-01"));
    EXPECT_EQ(racine.ReadFile(PresetFolders::PresetPath(0, 0, 1) + "/Parametres").find(LigneEssai("2.000000e-01")),
              std::string::npos);
    EXPECT_EQ(g.k.GetIndiceInstrument(), 1);
}

TEST(KorvanerFichier, ASaveThroughAllLandsInTheBankItsEntryLists)
{
    // Banks A and B both hold S/b0; "All" lists A's, then B's. B's is held.
    struct Cas
    {
        const char* quoi;
        AutreProcessus::Action action;
    };
    const Cas cas[] = {
        {"nothing else changes", [](PresetTree&) { return true; }},
        {"another process adds a bank with S/b0 that sorts first",
         [](PresetTree& a) {
             std::string banque = "0";
             std::string sous = "S";
             std::string preset = "b0";
             return a.CreerRepertoireFichier(banque, sous, preset) == PresetTree::kOk;
         }},
    };
    for (const Cas& c : cas)
    {
        struct Deux : AvantLeGreffon, Greffon
        {
            explicit Deux(const AutreProcessus::Action& action)
                : AvantLeGreffon([](const TempDataRoot& r) { return BanquesJumelles(r, {"A", "B"}); }, action)
            {
            }
        } d(c.action);
        const long all = d.arbre->GetNbBank();
        ASSERT_EQ(d.k.SetIndicePreset(all, 0, 2), 0) << c.quoi;
        ASSERT_EQ(d.k.NomInstrumentArbre(), "b0");
        const std::string a = FichierDe(d.racine, "A", "b0");
        ASSERT_TRUE(d.autre.Lance()) << c.quoi;
        d.k.setParameter(kIndexEssai, 0.9f);
        ASSERT_EQ(d.k.WriteKorvaneParameter(), 0) << c.quoi;
        EXPECT_TRUE(FichierDe(d.racine, "A", "b0") == a) << c.quoi << ": A's b0 is untouched";
        EXPECT_NE(FichierDe(d.racine, "B", "b0").find("\nCHOIX_NBR_POLYPHONIE "), std::string::npos)
            << c.quoi << ": B's b0 is saved";
        EXPECT_EQ(FichierDe(d.racine, "0", "b0").find("\nCHOIX_NBR_POLYPHONIE "), std::string::npos) << c.quoi;
    }
}

// The process is idle, its editor closed: nothing reads the library again
// until a program change loads from it.
TEST(KorvanerFichier, AProgramChangeAfterAnotherProcessRenumberedTheBanksLoadsTheBankItShows)
{
    BanquesRenumerotees d;
    ASSERT_EQ(d.k.SetIndicePreset(0, 0, 1), 0);
    ASSERT_EQ(d.k.NomFichierArbre(), "A");
    ASSERT_TRUE(d.autre.Lance());
    const std::string b0DeC = FichierDe(d.racine, "0C", "b0");

    d.k.resume();
    std::vector<float> gauche(64), droite(64);
    float* sorties[2] = {gauche.data(), droite.data()};
    VstMidiEvent programme{};
    programme.type = kVstMidiType;
    programme.byteSize = sizeof programme;
    programme.midiData[0] = char(0xC0);
    // The host's list ends in as many pointers as it holds events.
    std::vector<char> liste(sizeof(VstEvents) + sizeof(VstEvent*));
    auto* evenements = reinterpret_cast<VstEvents*>(liste.data());
    evenements->numEvents = 1;
    evenements->events[0] = reinterpret_cast<VstEvent*>(&programme);
    d.k.processEvents(evenements);
    d.k.processReplacing(nullptr, sorties, 64);
    for (int i = 0; i < 2000 && d.k.ChargementEnCours(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(d.k.ChargementEnCours());

    EXPECT_EQ(d.k.NomFichierArbre(), "A");
    EXPECT_EQ(d.k.NomInstrumentArbre(), "b0");
    const float lue = d.k.getParameter(kIndexEssai);
    // What each bank's b0 holds, loaded by its place in the library as it
    // now is.
    ASSERT_EQ(d.k.SetIndicePreset(d.arbre->SearchBankName("0C"), 0, 0), 0);
    const float deC = d.k.getParameter(kIndexEssai);
    ASSERT_EQ(d.k.SetIndicePreset(d.arbre->SearchBankName("A"), 0, 0), 0);
    EXPECT_EQ(lue, d.k.getParameter(kIndexEssai)) << "A's b0 is loaded";
    EXPECT_NE(lue, deC);
    d.k.setParameter(kIndexEssai, 0.9f);
    ASSERT_EQ(d.k.WriteKorvaneParameter(), 0);
    EXPECT_TRUE(FichierDe(d.racine, "0C", "b0") == b0DeC) << "the other bank's preset is untouched";
}

// The same idle process exports the place it shows, A/S/b1: what it writes
// is what the export gives on a tree read again from the folders, or nothing
// when the level exported is no longer there by its name.
TEST(KorvanerFichier, AnExportAfterAnotherProcessChangedTheBanksWritesThePlaceItShowsOrFails)
{
    using Exporte = int (VstInstPresetInterface::*)(CCPFileIO*);
    struct Genre
    {
        const char* quoi;
        Exporte exporte;
    };
    const Genre genres[] = {{"bank", &VstInstPresetInterface::ExportBank},
                            {"sub-bank", &VstInstPresetInterface::ExportSubbank},
                            {"preset", &VstInstPresetInterface::ExportPreset}};
    struct Cas
    {
        const char* quoi;
        AutreProcessus::Action action;
        bool exporte[3]; // by genre: whether the shown level is still there
    };
    const Cas cas[] = {
        {"C renamed 0C, before A", [](PresetTree& a) { return a.EcritureNomFichier("0C", 1) == PresetTree::kOk; },
         {true, true, true}},
        {"A renamed Z, after C", [](PresetTree& a) { return a.EcritureNomFichier("Z", 0) == PresetTree::kOk; },
         {false, false, false}},
        {"b1 renamed b9", [](PresetTree& a) { return a.EcritureNomInstrument("b9", 0, 0, 1) == PresetTree::kOk; },
         {true, true, false}},
    };
    for (const Cas& c : cas)
        for (size_t g = 0; g < std::size(genres); ++g)
        {
            const std::string quoi = std::string(c.quoi) + ", " + genres[g].quoi;
            BanquesRenumerotees d(c.action);
            ASSERT_EQ(d.k.SetIndicePreset(0, 0, 1), 0) << quoi;
            ASSERT_TRUE(d.autre.Lance()) << quoi;
            const auto exporte = [&d, &genres, g](const char* nom, int& statut) {
                std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&d.arbre->Specific()));
                statut = -1;
                if (io->OpenAbsolute(d.racine.At(nom).c_str(), "wb") == CCPFileIO::kOk)
                    statut = (d.k.*genres[g].exporte)(io.get());
                io->Close();
                return d.racine.ReadFile(nom);
            };
            int statut = 0;
            const std::string apres = exporte("apres.kpt", statut);
            if (!c.exporte[g])
            {
                EXPECT_NE(statut, 0) << quoi;
                EXPECT_EQ(apres, "") << quoi << ": nothing written";
                continue;
            }
            EXPECT_EQ(statut, 0) << quoi;
            EXPECT_NE(apres, "") << quoi;
            // The tree read again from the folders, A's place taken there.
            ASSERT_EQ(d.arbre->ReadUnderLock([](bool) { return 0; }), 0) << quoi;
            ASSERT_EQ(d.k.SetIndicePreset(d.arbre->SearchBankName("A"), 0, 1), 0) << quoi;
            int frais = 0;
            EXPECT_TRUE(apres == exporte("frais.kpt", frais)) << quoi << ": the shown place is exported";
            EXPECT_EQ(frais, 0) << quoi;
        }
}
