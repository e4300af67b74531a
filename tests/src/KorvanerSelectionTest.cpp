// Selecting, creating, copying, deleting and importing presets on a small
// library: factory banks A and B, user banks C and D, then "All".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CCPFileIO.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "PresetTree.h"
#include "RouteEnregistree.h"
#include "TempDataRoot.h"

namespace
{
using route::MoteurEnregistreur;

// A record is the id, a two-byte big-endian length, then the data; "0000" gives length bytes 0 and
// 4.
std::string Record(const std::string& id, const std::string& data)
{
    return id + char(data.size() >> 8) + char(data.size() & 0xFF) + data;
}

std::string Compte(size_t n)
{
    // Two digits below 100: 3 gives "03", 12 gives "12".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A bank file: sub-banks, each a name and its presets' names; every preset
// sets parameter 1 to its position in the bank, so a load tells them apart.
std::string FichierBanque(const std::string& nom, const std::vector<std::pair<std::string, std::vector<std::string>>>& sousBanques)
{
    std::string f = Record("ZELK", "0000") + Record("BANK", nom) + Record("NBSB", Compte(sousBanques.size()));
    // rang runs across sub-banks, so C's third preset in S0 writes "3e-02", which is the 0.03 the
    // selection test reads back.
    int rang = 0;
    for (const auto& [sousBanque, presets] : sousBanques)
    {
        f += Record("SBNK", sousBanque) + Record("NBPR", Compte(presets.size()));
        for (const std::string& preset : presets)
            f += Record("PRST", preset) + Record("NBPA", "01") + Record("PARA", "TEMPS_SLOP_VCA1")
                 + Record("PARV", std::to_string(++rang) + "e-02");
    }
    return f;
}

// A preset library in a temporary data root, the shared tree, and a plug-in wired to a recording
// engine.
struct BibliothequeSelection
{
    TempDataRoot racine;
    // Acquired at construction and released in the destructor; each acquire is paired with one
    // ReleaseShared.
    PresetTree* arbre = PresetTree::AcquireShared(VstInstPresetInterface::NomsProduit());
    route::Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur};
    int pauses = 0;

    BibliothequeSelection()
    {
        k.AttacheArbre(arbre);
        // Counts pauses without sleeping, so the tests run at once.
        k.RemplacePauseSelection([this](std::chrono::milliseconds) { ++pauses; });
        // The tests below expect "A FACTORY" and "B FACTORY" to appear as banks A and B and to
        // refuse writes.
        Importe("A FACTORY", {{"S0", {"a0", "a1"}}});
        Importe("B FACTORY", {{"S0", {"b0"}}});
        Importe("C", {{"S0", {"c0", "c1", "c2", "c3"}}, {"S1", {"c0"}}, {"S2", {"c0"}}});
        Importe("D", {{"S0", {"d0"}}});
    }
    ~BibliothequeSelection()
    {
        // Detached before release, so the plug-in holds no pointer into a released tree.
        k.AttacheArbre(nullptr);
        PresetTree::ReleaseShared();
    }

    int Importe(const std::string& nom, const std::vector<std::pair<std::string, std::vector<std::string>>>& contenu)
    {
        racine.WriteFile("import.kpt", FichierBanque(nom, contenu));
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&arbre->Specific()));
        EXPECT_EQ(io->OpenAbsolute(racine.At("import.kpt").c_str(), "rb"), CCPFileIO::kOk);
        // The status comes from ImportBank; the tests treat 0 as success and a negative value as
        // refusal.
        const int statut = k.ImportBank(io.get());
        io->Close();
        return statut;
    }
    std::vector<std::string> Banques() const
    {
        std::vector<std::string> noms;
        for (int b = 0; b < arbre->GetNbBank(); ++b)
            noms.push_back(arbre->lectureNomFichier(b));
        return noms;
    }
    // Reads the stored selector value straight from the current program's slot, not through
    // getParameter.
    float Selecteur(int index) { return k.Programme().valeurs[SlotParametre(index)]; }
};

// Bank indices after the sorted import; B is 1, and 4 is "All".
constexpr long kA = 0, kC = 2, kD = 3, kAll = 4;
} // namespace

TEST(KorvanerSelection, SelectionsWrapAndStoreTheirSelectors)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.Banques(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Four banks plus "All".
    ASSERT_EQ(b.k.NbrFichiers(), 5);
    struct Cas
    {
        long fichier, banque, instrument; // asked
        long attenduF, attenduB, attenduI;
        const char* nom;
    };
    // Past the end wraps to 0, below 0 to the last entry ("All" for banks).
    for (const Cas& c : {Cas{kC, 0, 2, kC, 0, 2, "c2"}, Cas{kC, 99, 4, kC, 0, 0, "c0"}, Cas{kC, -1, -1, kC, 2, 0, "c0"},
                         Cas{5, 0, 1, kA, 0, 1, "a1"}, Cas{-1, 0, 0, kAll, 0, 0, nullptr}})
    {
        // Worked cases: sub-bank 99 of C's three wraps to 0; instrument 4 of S0's four wraps to 0;
        // sub-bank -1 gives S2, whose one preset makes instrument -1 give 0; file 5 wraps to A,
        // and -1 gives "All".
        EXPECT_EQ(b.k.SetIndicePreset(c.fichier, c.banque, c.instrument), 0) << c.fichier << c.banque << c.instrument;
        EXPECT_EQ(b.k.GetIndiceFichier(), c.attenduF);
        EXPECT_EQ(b.k.GetIndiceBanque(), c.attenduB);
        EXPECT_EQ(b.k.GetIndiceInstrument(), c.attenduI);
        if (c.nom)
        {
            EXPECT_EQ(b.k.NomInstrumentArbre(), c.nom);
        }
    }

    // Preset 2 of 4 holds 0.5; the loaded preset's own value came with it.
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 0), 0);
    ASSERT_EQ(b.k.SetIndiceInstrument(2), 0);
    // Selector 698 is index over count: 2/4 = 0.5.
    EXPECT_EQ(b.Selecteur(698), 0.5f);
    EXPECT_FLOAT_EQ(b.k.getParameter(1), 0.03f) << "C's third preset";
    // 4 wraps to 0, and -1 goes to the last of four, index 3.
    EXPECT_EQ(b.k.SetIndiceInstrument(4), 0);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 0);
    EXPECT_EQ(b.k.SetIndiceInstrument(-1), 0);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 3);
    // Selector 697 is sub-bank 0 of 3, so 0.
    EXPECT_EQ(b.Selecteur(697), 0.0f);

    // A sub-bank keeps the preset while it is inside the new list; a bank
    // keeps the lower levels likewise.
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 0), 0);
    // Preset 0 is inside S2's one-preset list, so it stays; the selector becomes 2/3.
    EXPECT_EQ(b.k.SetIndiceBanque(2), 0);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 0);
    EXPECT_FLOAT_EQ(b.Selecteur(697), 2.0f / 3.0f);
    // A has one sub-bank, so sub-bank 2 cannot stay; bank 0 gives selector 696 the value 0.
    EXPECT_EQ(b.k.SetIndiceFichier(kA), 0);
    EXPECT_EQ(b.k.GetIndiceBanque(), 0) << "A has one sub-bank";
    EXPECT_FLOAT_EQ(b.Selecteur(696), 0.0f);
}

TEST(KorvanerSelection, OnlyASelectionThatFindsNoOtherRunningPauses)
{
    BibliothequeSelection b;
    b.k.SetIndiceInstrument(1);
    b.k.SetIndiceInstrument(0);
    // One pause for each selection made alone.
    EXPECT_EQ(b.pauses, 2);

    // A selection made while another one loads (here, from inside its pause)
    // goes on at once.
    int imbriquees = 0;
    // The nested selection sees one selection running and takes no pause, so this callback runs
    // only once.
    b.k.RemplacePauseSelection([&](std::chrono::milliseconds duree) {
        EXPECT_EQ(duree, CompteurSelections::kPause);
        ++imbriquees;
        EXPECT_EQ(b.k.SelectionsEnCours(), 1);
        b.k.SetIndiceInstrument(1);
    });
    b.k.SetIndicePreset(kC, 0, 3);
    EXPECT_EQ(imbriquees, 1);
    EXPECT_EQ(b.k.SelectionsEnCours(), 0);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 3) << "the outer selection moved last";
}

TEST(KorvanerSelection, NewLevelsTakeTheCurrentSoundAndBecomeCurrent)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 1), 0);
    // This sound is captured by the new preset; the 0.5 set later must not reach it.
    b.k.setParameter(1, 0.25f);
    const float son = b.k.getParameter(1);

    // S0 grows from 4 to 5, and the new preset becomes current, so the selector uses a count of 5.
    b.k.NewInstrument();
    EXPECT_EQ(b.k.NbrInstruments(), 5);
    EXPECT_EQ(b.k.GetIndiceBanque(), 0);
    const std::string nouveau = b.k.NomInstrumentArbre();
    EXPECT_NE(nouveau, "c1");
    EXPECT_FLOAT_EQ(b.Selecteur(698), float(b.k.GetIndiceInstrument()) / 5.0f);

    // C grows from 3 sub-banks to 4, and the new one holds a single preset.
    b.k.NewBanque();
    EXPECT_EQ(b.k.NbrBanques(), 4);
    EXPECT_EQ(b.k.NbrInstruments(), 1);
    EXPECT_EQ(b.k.NomFichierArbre(), "C");

    // The tree grows from 4 to 5 banks, and the selector divides by 6 counting "All".
    b.k.NewFichier();
    EXPECT_EQ(b.arbre->GetNbBank(), 5);
    EXPECT_TRUE(b.arbre->IsBankWritable(int(b.k.GetIndiceFichier())));
    EXPECT_FLOAT_EQ(b.Selecteur(696), float(b.k.GetIndiceFichier()) / 6.0f);

    // Each new place holds the sound: back to the new preset of C.
    b.k.setParameter(1, 0.5f);
    // The new preset sits last in C's S0.
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, b.arbre->GetNbrInstrument(kC, 0) - 1), 0);
    ASSERT_EQ(b.k.NomInstrumentArbre(), nouveau);
    // It still holds 0.25, the value from its creation.
    EXPECT_EQ(b.k.getParameter(1), son);

    // A factory bank takes nothing new.
    ASSERT_EQ(b.k.SetIndicePreset(kA, 0, 0), 0);
    b.k.NewInstrument();
    b.k.NewBanque();
    // A keeps its 2 presets and 1 sub-bank.
    EXPECT_EQ(b.arbre->GetNbrInstrument(kA, 0), 2);
    EXPECT_EQ(b.arbre->GetNbrBanque(kA), 1);
}

TEST(KorvanerSelection, CopiesGoAfterTheTargetsItemsAndNeverIntoFactoryBanks)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.k.SetIndicePreset(kC, 1, 0), 0);
    // S1 grows from one preset to five, and the selection stays on S1.
    EXPECT_EQ(b.k.CopyPresets(0, 1), PresetTree::kOk);
    EXPECT_EQ(b.arbre->GetNbrInstrument(kC, 1), 5);
    EXPECT_EQ(b.k.NomBanqueArbre(), "S1") << "the selection stays";
    // D gains A's sub-bank; the reverse copy into factory A fails with a negative status.
    EXPECT_EQ(b.k.CopySousBanque(kA, kD), PresetTree::kOk);
    EXPECT_EQ(b.arbre->GetNbrBanque(kD), 2);
    EXPECT_LT(b.k.CopySousBanque(kD, kA), 0);
    EXPECT_EQ(b.arbre->GetNbrBanque(kA), 1);

    // Through "All" nothing is copied.
    ASSERT_EQ(b.k.SetIndicePreset(kAll, 0, 0), 0);
    // A copy made while "All" is selected fails, and D keeps 2 sub-banks.
    EXPECT_LT(b.k.CopySousBanque(kC, kD), 0);
    EXPECT_EQ(b.arbre->GetNbrBanque(kD), 2);
}

TEST(KorvanerSelection, DeletesRefuseFactoryBanksAndReloadWhenTheCurrentOneGoes)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.k.SetIndicePreset(kA, 0, 1), 0);
    // A factory bank and its presets cannot be deleted; the count and the selection stay.
    EXPECT_LT(b.k.SupprimeRepertoireFichier(kA), 0);
    EXPECT_LT(b.k.SupprimeRepertoireInstrument(kA, 0, 1), 0);
    EXPECT_EQ(b.arbre->GetNbBank(), 4);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 1);

    // The current preset goes: preset 0 of the same sub-bank is loaded.
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 2), 0);
    b.journal.Efface();
    // Deleting the current preset c2 loads preset 0, whose parameter 1 is 0.01.
    EXPECT_EQ(b.k.SupprimeRepertoireInstrument(kC, 0, 2), PresetTree::kOk);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 0);
    EXPECT_FALSE(b.journal.Commandes().empty()) << "loaded";
    EXPECT_FLOAT_EQ(b.k.getParameter(1), 0.01f);

    // One before it goes: the same preset stays current, nothing is loaded.
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 2), 0);
    b.journal.Efface();
    // S0 is now c0, c1, c3 with c3 current at 2; deleting c1 moves c3 to index 1 without a load.
    EXPECT_EQ(b.k.SupprimeRepertoireInstrument(kC, 0, 1), PresetTree::kOk);
    EXPECT_EQ(b.k.GetIndiceInstrument(), 1);
    EXPECT_EQ(b.k.NomInstrumentArbre(), "c3");
    EXPECT_TRUE(b.journal.Commandes().empty());
}

TEST(KorvanerSelection, ImportsAreNamedAfterTheBankAndKeepTheSelectionByName)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.k.SetIndicePreset(kD, 0, 0), 0);
    // Bank names come from the file; Bass0 is already taken, so the two further "Bass" imports
    // become Bass1 and Bass2.
    ASSERT_EQ(b.Importe("Bass", {{"S", {"p"}}}), 0);
    ASSERT_EQ(b.Importe("Bass0", {{"S", {"p"}}}), 0);
    ASSERT_EQ(b.Importe("Bass", {{"S", {"p"}}}), 0);
    ASSERT_EQ(b.Importe("Bass", {{"S", {"p"}}}), 0);
    EXPECT_EQ(b.Banques(), (std::vector<std::string>{"A", "B", "Bass", "Bass0", "Bass1", "Bass2", "C", "D"}));
    // D moved from index 3 to 7 in the sorted list but stays selected by name.
    EXPECT_EQ(b.k.NomFichierArbre(), "D");
    EXPECT_EQ(b.k.GetIndiceFichier(), 7);

    // A file that is no bank file leaves the tree as it was.
    b.racine.WriteFile("bad.kpt", "ZELK");
    std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&b.arbre->Specific()));
    ASSERT_EQ(io->OpenAbsolute(b.racine.At("bad.kpt").c_str(), "rb"), CCPFileIO::kOk);
    // An id with no length or data is rejected, and the tree keeps its 8 banks.
    EXPECT_LT(b.k.ImportBank(io.get()), 0);
    io->Close();
    EXPECT_EQ(b.arbre->GetNbBank(), 8);
}

TEST(KorvanerSelection, ExportsTheCurrentPlaceAsABankFile)
{
    BibliothequeSelection b;
    ASSERT_EQ(b.k.SetIndicePreset(kC, 0, 3), 0);
    struct Cas
    {
        // Member pointer, so the same round trip runs through three export functions.
        int (VstInstPresetInterface::*exporte)(CCPFileIO*);
        int sousBanques, presets;
    };
    VstInstPresetInterface& face = b.k;
    // Bank, sub-bank and preset exports of C at S0/c3: 3 sub-banks with 4 presets, 1 with 4, and 1
    // with 1.
    for (const Cas& c : {Cas{&VstInstPresetInterface::ExportBank, 3, 4},
                         Cas{&VstInstPresetInterface::ExportSubbank, 1, 4},
                         Cas{&VstInstPresetInterface::ExportPreset, 1, 1}})
    {
        std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(&b.arbre->Specific()));
        ASSERT_EQ(io->OpenAbsolute(b.racine.At("out.kpt").c_str(), "wb"), CCPFileIO::kOk);
        EXPECT_EQ((face.*c.exporte)(io.get()), 0);
        io->Close();
        ASSERT_EQ(io->OpenAbsolute(b.racine.At("out.kpt").c_str(), "rb"), CCPFileIO::kOk);
        ASSERT_EQ(b.k.ImportBank(io.get()), 0);
        io->Close();
        // C already exists, so the reimport is named C0; deleting it at the end of each pass frees
        // that name for the next pass.
        const int nouvelle = b.arbre->SearchBankName("C0");
        ASSERT_GE(nouvelle, 0);
        EXPECT_EQ(b.arbre->GetNbrBanque(nouvelle), c.sousBanques);
        EXPECT_EQ(b.arbre->GetNbrInstrument(nouvelle, 0), c.presets);
        ASSERT_EQ(b.k.SupprimeRepertoireFichier(nouvelle), PresetTree::kOk);
    }
    // With no file the export returns 1.
    EXPECT_EQ(b.k.ExportBank(nullptr), 1);
}

// Instances share one tree and follow each other's changes; the last one to
// go deletes it (its banks with it), and the next instance reads the folders
// again.
TEST(KorvanerSelection, InstancesShareTheTreeUntilTheLastOneGoes)
{
    TempDataRoot racine;
    {
        CKorvaner a;
        CKorvaner b;
        ASSERT_NE(a.Arbre(), nullptr);
        // Both instances point to one tree.
        EXPECT_EQ(a.Arbre(), b.Arbre());
        std::string banque = "Mine", sousBanque = "S", preset = "P";
        // The default user bank, then this one, then "All".
        ASSERT_EQ(a.Arbre()->CreerRepertoireFichier(banque, sousBanque, preset), PresetTree::kOk);
        // b sees a's new bank without being told directly.
        EXPECT_EQ(b.NbrFichiers(), 3) << "told through the tree";
        EXPECT_EQ(b.NbrInstruments(), 1);
    }
    // The last instance released the shared tree.
    EXPECT_EQ(PresetTree::Shared(), nullptr);
    CKorvaner c;
    // The new instance builds its tree from the folders and finds "Mine" at index 1.
    EXPECT_EQ(c.LectureNomFichier(1), "Mine");
}
