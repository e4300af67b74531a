// The preset face over a real tree: deleting items around the current one.
#include <gtest/gtest.h>

#include <string>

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
    long SetIndiceBanque(long subBank) override { return SetIndicePreset(long(indiceFichier_), subBank, 0); }
    long SetIndiceInstrument(long preset) override
    {
        return SetIndicePreset(long(indiceFichier_), long(indiceBanque_), preset);
    }
    long WriteKorvaneParameter() override { return 0; }
};

// One bank "B" holding sub-banks "S0", "S1", each with presets "P0".."P2".
struct Arbre
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = PresetTree::AcquireShared(noms);
    Face face;

    Arbre()
    {
        std::string b = "B", s = "S0", p = "P0";
        EXPECT_EQ(arbre->CreerRepertoireFichier(b, s, p), PresetTree::kOk);
        std::string s1 = "S1", p0 = "P0";
        EXPECT_EQ(arbre->CreerRepertoireBanque(s1, p0, 0), PresetTree::kOk);
        for (int sub = 0; sub < 2; ++sub)
            for (std::string nom : {"P1", "P2"})
                EXPECT_EQ(arbre->CreerRepertoireInstrument(nom, 0, sub), PresetTree::kOk);
        face.AttacheArbre(arbre);
    }
    ~Arbre() { PresetTree::ReleaseShared(); }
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
    for (const Cas& c : {Cas{0, 0, false, "P1"}, Cas{1, 0, true, "P0"}, Cas{2, 1, false, "P1"}})
    {
        Arbre a;
        a.face.Place(0, 1, 1);
        bool courant = !c.courant;
        ASSERT_EQ(a.face.SupprimeInstrument(0, 1, c.supprime, &courant), PresetTree::kOk) << c.supprime;
        EXPECT_EQ(courant, c.courant) << c.supprime;
        EXPECT_EQ(a.face.GetIndiceInstrument(), c.indice) << c.supprime;
        EXPECT_EQ(a.face.NomInstrumentArbre(), c.nom) << c.supprime;
        EXPECT_EQ(a.face.NbrInstruments(), 2);
    }
}

TEST(VstInstPresetInterface, DeletingInAnotherListOrBeforeTheCurrentSubBank)
{
    Arbre a;
    a.face.Place(0, 1, 2);
    bool courant = true;
    // Another sub-bank's preset: the current place does not move.
    ASSERT_EQ(a.face.SupprimeInstrument(0, 0, 0, &courant), PresetTree::kOk);
    EXPECT_FALSE(courant);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 2);
    // The sub-bank before the current one: the current one moves up a place.
    ASSERT_EQ(a.face.SupprimeBanque(0, 0, &courant), PresetTree::kOk);
    EXPECT_FALSE(courant);
    EXPECT_EQ(a.face.GetIndiceBanque(), 0);
    EXPECT_EQ(a.face.NomBanqueArbre(), "S1");
    EXPECT_EQ(a.face.NomInstrumentArbre(), "P2");
}

TEST(VstInstPresetInterface, ARenameKeepsTheSelectionByNameAfterTheSort)
{
    Arbre a;
    a.face.Place(0, 0, 2);
    // The current one renamed sorts first; another one renamed sorts last.
    ASSERT_EQ(a.face.RenommeInstrument(0, 0, 2, "Lead"), PresetTree::kOk);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 0);
    EXPECT_EQ(a.face.NomInstrumentArbre(), "Lead");
    a.face.Place(0, 0, 1);
    ASSERT_EQ(a.face.RenommeInstrument(0, 0, 0, "Zither"), PresetTree::kOk);
    EXPECT_EQ(a.face.GetIndiceInstrument(), 0);
    EXPECT_EQ(a.face.NomInstrumentArbre(), "P0");
}
