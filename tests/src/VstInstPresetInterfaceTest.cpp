// The preset face over a real tree: deleting items around the current one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "CCPFileIO.h"
#include "PluginSpecific.h"
#include "PresetTree.h"
#include "TempDataRoot.h"
#include "VstInstPresetInterface.h"

namespace
{
// The face alone: a selection only moves the indices.
class Face : public VstInstPresetInterface
{
public:
    // Sets the three indices directly, then RafraichitListes. As the wrap-around test shows, this
    // folds out-of-range indices back into their lists.
    void Place(int64_t bank, int64_t subBank, int64_t preset)
    {
        indiceFichier_ = bank;
        indiceBanque_ = subBank;
        indiceInstrument_ = preset;
        RafraichitListes();
    }
    long SetIndicePreset(long bank, long subBank, long preset) override
    {
        Place(bank, subBank, preset);
        return 0;
    }
    // Changing the sub-bank puts the preset back to 0.
    long SetIndiceBanque(long subBank) override { return SetIndicePreset(long(indiceFichier_), subBank, 0); }
    long SetIndiceInstrument(long preset) override
    {
        return SetIndicePreset(long(indiceFichier_), long(indiceBanque_), preset);
    }
    long WriteKorvaneParameter() override { return 0; }
};

// One bank "B" holding sub-banks "S0", "S1", each with presets "P0".."P2".
struct ArbrePresets
{
    // Members are built in declaration order, so the temporary root and the names exist before the
    // shared tree is acquired.
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};
    // Each ArbrePresets pairs this acquire with the release in its destructor.
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    Face face;

    ArbrePresets()
    {
        std::string b = "B", s = "S0", p = "P0";
        // Bank B with sub-bank S0 and preset P0; the next call adds S1 with P0 in bank 0.
        EXPECT_EQ(arbre->CreerRepertoireFichier(b, s, p), PresetTree::kOk);
        std::string s1 = "S1", p0 = "P0";
        EXPECT_EQ(arbre->CreerRepertoireBanque(s1, p0, 0), PresetTree::kOk);
        // Adds P1 and P2 to both sub-banks, so each ends with three presets.
        for (int sub = 0; sub < 2; ++sub)
            for (std::string nom : {"P1", "P2"})
                EXPECT_EQ(arbre->CreerRepertoireInstrument(nom, 0, sub), PresetTree::kOk);
        // Attached only after the tree is filled, so the face's lists see the whole tree.
        face.AttacheArbre(arbre);
    }
    ~ArbrePresets() { PresetTree::ReleaseShared(); }
};
} // namespace

TEST(VstInstPresetInterface, DeletingAPresetKeepsTheOthersAndResetsTheCurrentOne)
{
    struct Cas
    {
        long supprime;
        int64_t indice;
        bool courant;
        const char* nom;
    };
    // With the current preset at P1 of S1, deleting P0 before it moves the index from 1 to 0 and
    // keeps P1. Deleting P1 itself sets the flag and falls back to P0 at index 0. Deleting P2
    // after it leaves index 1.
    for (const Cas& c : {Cas{0, 0, false, "P1"}, Cas{1, 0, true, "P0"}, Cas{2, 1, false, "P1"}})
    {
        // A fresh tree for each case, since every case deletes a preset.
        ArbrePresets a;
        a.face.Place(0, 1, 1);
        // Starts the flag at the opposite of the expected value, so the test proves the call
        // writes it.
        bool courant = !c.courant;
        ASSERT_EQ(a.face.SupprimeInstrument(0, 1, c.supprime, &courant), PresetTree::kOk) << c.supprime;
        EXPECT_EQ(courant, c.courant) << c.supprime;
        EXPECT_EQ(a.face.GetIndiceInstrument(), c.indice) << c.supprime;
        EXPECT_EQ(a.face.NomInstrumentArbre(), c.nom) << c.supprime;
        EXPECT_EQ(a.face.NbrInstruments(), 2);
    }
}

TEST(VstInstPresetInterface, AnIndexOutsideItsListWrapsAroundIt)
{
    // Two sub-banks of three presets: past the end gives the first entry,
    // below 0 the last, as a selector turned past either end does.
    struct Cas
    {
        int64_t banque, instrument;
        int64_t banqueAttendue, instrumentAttendu;
    };
    ArbrePresets a;
    // With three presets, 7 gives 0 just as 3 does, not 7 mod 3 = 1. With two sub-banks, 2 gives 0
    // and −1 gives 1.
    for (const Cas& c : {Cas{1, 1, 1, 1}, Cas{2, 1, 0, 1}, Cas{-1, 2, 1, 2}, Cas{0, 3, 0, 0}, Cas{0, 7, 0, 0},
                         Cas{1, -1, 1, 2}})
    {
        a.face.Place(0, c.banque, c.instrument);
        EXPECT_EQ(a.face.GetIndiceBanque(), c.banqueAttendue) << c.banque << " " << c.instrument;
        EXPECT_EQ(a.face.GetIndiceInstrument(), c.instrumentAttendu) << c.banque << " " << c.instrument;
    }
}

TEST(VstInstPresetInterface, DeletingInAnotherListOrBeforeTheCurrentSubBank)
{
    ArbrePresets a;
    a.face.Place(0, 1, 2);
    bool courant = true;
    // Another sub-bank's preset: the current place does not move.
    ASSERT_EQ(a.face.SupprimeInstrument(0, 0, 0, &courant), PresetTree::kOk);
    EXPECT_FALSE(courant);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 2);
    // The sub-bank before the current one: the current one moves up a place.
    ASSERT_EQ(a.face.SupprimeBanque(0, 0, &courant), PresetTree::kOk);
    EXPECT_FALSE(courant);
    // Once S0 is gone, S1 moves to index 0 and keeps its preset P2.
    EXPECT_EQ(a.face.GetIndiceBanque(), 0);
    EXPECT_EQ(a.face.NomBanqueArbre(), "S1");
    EXPECT_EQ(a.face.NomInstrumentArbre(), "P2");
}

TEST(VstInstPresetInterface, ARenameKeepsTheSelectionByNameAfterTheSort)
{
    ArbrePresets a;
    a.face.Place(0, 0, 2);
    // The current one renamed sorts first; another one renamed sorts last.
    ASSERT_EQ(a.face.RenommeInstrument(0, 0, 2, "Lead"), PresetTree::kOk);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 0);
    EXPECT_EQ(a.face.NomInstrumentArbre(), "Lead");
    // After the first rename P0 sits at index 1. Renaming "Lead" to "Zither" sends it last, so P0
    // returns to 0.
    a.face.Place(0, 0, 1);
    ASSERT_EQ(a.face.RenommeInstrument(0, 0, 0, "Zither"), PresetTree::kOk);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 0);
    EXPECT_EQ(a.face.NomInstrumentArbre(), "P0");
}

TEST(VstInstPresetInterface, NameCopiesAreCutAndExistenceTestsLookInTheirList)
{
    ArbrePresets a;
    // A 40-character name. In sub-bank 1 it sorts after P0, P1 and P2, at index 3.
    std::string longue = "Q" + std::string(39, 'w');
    ASSERT_EQ(a.arbre->CreerRepertoireInstrument(longue, 0, 1), PresetTree::kOk);
    a.face.Place(0, 1, 0);
    // The buffer is wider than kTailleCopieNom and filled with '#', so any byte written past the
    // copy size shows.
    constexpr size_t kTemoin = 48;
    struct Copie
    {
        const char* quoi;
        std::function<void(char*)> copie;
        std::string attendu;
    };
    const Face& f = a.face;
    for (const Copie& c : {
             Copie{"bank", [&f](char* o) { f.GetNomFichier(o, 0); }, "B"},
             Copie{"All", [&f](char* o) { f.GetNomFichier(o, 1); }, "All"},
             Copie{"no bank", [&f](char* o) { f.GetNomFichier(o, 7); }, "Error"},
             Copie{"sub-bank of the current bank", [&f](char* o) { f.GetNomBanque(o, 0, -1); }, "S0"},
             Copie{"preset of the current sub-bank", [&f](char* o) { f.GetNomInstrument(o, 0, -1, -1); }, "P0"},
             Copie{"long name", [&f](char* o) { f.GetNomInstrument(o, 3, 0, 1); }, longue.substr(0, 31)},
             Copie{"no sub-bank", [&f](char* o) { f.GetNomBanque(o, 2, 0); }, "Error"},
         })
    {
        char sortie[kTemoin];
        std::memset(sortie, '#', sizeof sortie);
        c.copie(sortie);
        EXPECT_EQ(std::string(sortie), c.attendu) << c.quoi;
        EXPECT_EQ(std::string(sortie + VstInstPresetInterface::kTailleCopieNom, sortie + kTemoin),
                  std::string(kTemoin - VstInstPresetInterface::kTailleCopieNom, '#'))
            << c.quoi << ": written past 32 bytes";
    }

    struct Existe
    {
        int niveau; // 0 bank, 1 sub-bank, 2 preset
        const char* nom;
        int bank, subBank;
        bool attendu;
    };
    // Each check looks only in its own list: S0 is not a bank name, a partial name such as "S" or
    // "P" fails, and an index with no list behind it fails. A null name also fails.
    for (const Existe& e : {Existe{0, "B", 0, 0, true}, Existe{0, "S0", 0, 0, false}, Existe{0, nullptr, 0, 0, false},
                            Existe{1, "S1", 0, 0, true}, Existe{1, "S", 0, 0, false}, Existe{1, "S1", 2, 0, false},
                            Existe{2, "P2", 0, 1, true}, Existe{2, longue.c_str(), 0, 1, true},
                            Existe{2, "P2", 0, 5, false}, Existe{2, "P0", 2, 0, false}, Existe{2, "P", 0, 0, false}})
    {
        const bool trouve = e.niveau == 0   ? f.bankNameExists(e.nom)
                            : e.niveau == 1 ? f.subbankNameExists(e.nom, e.bank)
                                            : f.presetNameExists(e.nom, e.bank, e.subBank);
        EXPECT_EQ(trouve, e.attendu) << e.niveau << " " << (e.nom ? e.nom : "null") << " " << e.bank << "."
                                     << e.subBank;
    }
}

TEST(VstInstPresetInterface, TheOldTemplateOpensOnlyWhenItExists)
{
    ArbrePresets a;
    // Reading returns null until the writer has created save/controlMidi under the temporary root.
    // The unique_ptr owns each returned file object.
    EXPECT_EQ(a.face.OuvrirFichierControlMidiLecture(), nullptr);
    std::unique_ptr<CCPFileIO> ecrit(a.face.OuvrirFichierControlMidiEcriture());
    ASSERT_NE(ecrit, nullptr);
    ecrit->Close();
    EXPECT_TRUE(a.racine.Exists("save/controlMidi"));
    std::unique_ptr<CCPFileIO> lu(a.face.OuvrirFichierControlMidiLecture());
    ASSERT_NE(lu, nullptr);
    lu->Close();
}
