// What the plug-in tells its host and the maker's software: edit gestures,
// host recognition, the vendor-specific requests, preset ids and the
// modulation-wheel rewiring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "KorvanerZelk.h"
#include "MotifFlottant.h"
#include "RouteEnregistree.h"

namespace
{
// A host that writes down the edit gestures it hears and names itself as told.
struct HoteTemoin
{
    std::vector<int> debuts, fins;
    std::string vendeur, produit;
};
HoteTemoin sHote;

VstIntPtr Rappel(AEffect*, int opcode, int index, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
    case audioMasterVersion: return 2400;
    case audioMasterBeginEdit: sHote.debuts.push_back(index); return 1;
    case audioMasterEndEdit: sHote.fins.push_back(index); return 1;
    case audioMasterGetVendorString: std::strcpy(static_cast<char*>(ptr), sHote.vendeur.c_str()); return 1;
    case audioMasterGetProductString: std::strcpy(static_cast<char*>(ptr), sHote.produit.c_str()); return 1;
    default: return 0;
    }
}

constexpr VstInt32 kPrive = 0x54627258; // "TbrX"

float Flottant(VstIntPtr motif)
{
    const auto m = static_cast<uint32_t>(motif);
    float f = 0.0f;
    std::memcpy(&f, &m, 4);
    return f;
}

// A tree of two real banks and the "All" entry. Bank 0: sub-banks of 2, 0
// and 1 presets; bank 1: one sub-bank of 1 preset.
struct ArbreTemoin
{
    long GetNbrFichiers() const { return 3; }
    long GetNbrBanque(long b) const { return b == 0 ? 3 : b == 1 ? 1 : b == 2 ? 4 : 0; }
    long GetNbrInstrument(long b, long s) const
    {
        if (b == 0)
            return s == 0 ? 2 : s == 2 ? 1 : 0;
        return b == 1 && s == 0 ? 1 : b == 2 ? 9 : 0;
    }
};
} // namespace

TEST(KorvanerHote, EditGesturesOfEditorTagsStayInside)
{
    sHote = HoteTemoin{};
    CKorvaner k(&Rappel, kIdentiteInstrument);
    for (int index : {0, 343, 411, 9108, 9107, 9111, 9112, 9113})
    {
        EXPECT_TRUE(k.beginEdit(index)) << index;
        EXPECT_TRUE(k.endEdit(index)) << index;
    }
    EXPECT_EQ(sHote.debuts, (std::vector<int>{0, 343, 411, 9108}));
    EXPECT_EQ(sHote.fins, (std::vector<int>{0, 343, 411, 9108}));
}

TEST(KorvanerHote, HostsAreRecognisedByTheirStrings)
{
    struct Cas
    {
        const char* vendeur;
        const char* produit;
        bool dxi, rtas, mas, fl, logic, au;
    };
    const Cas cas[] = {
        {"FXpansion Audio", "x", true, false, false, false, false, false},
        {"ProTools", "x", false, true, false, false, false, false},
        {"DigitalPerformer", "x", false, false, true, false, false, false},
        {"Image-Line", "x", false, false, false, true, false, false},
        {"TobriskAudioUnit", "x", false, false, false, false, false, true},
        {"Apple", "Logic Pro", false, false, false, false, true, false},
        {"Anyone", "", false, false, false, false, true, false},
        {"ProTools ", "Logi", false, false, false, false, false, false},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(std::string(c.vendeur) + " / " + c.produit);
        sHote = HoteTemoin{};
        sHote.vendeur = c.vendeur;
        sHote.produit = c.produit;
        CKorvaner k(&Rappel, kIdentiteInstrument);
        EXPECT_EQ(k.isRunningDXI(), c.dxi);
        EXPECT_EQ(k.isRunningRTAS(), c.rtas);
        EXPECT_EQ(k.isRunningMAS(), c.mas);
        EXPECT_FALSE(k.isRunningFL4());
        EXPECT_EQ(k.isRunningFL(), c.fl);
        EXPECT_EQ(k.isRunningLogic(), c.logic);
        EXPECT_EQ(k.isRunningAudioUnit(), c.au);
    }
}

// The walk visits every preset of the real banks in order, passes through
// an empty sub-bank, never enters the "All" entry, and ends with -1.
TEST(KorvanerHote, PresetIdsWalkTheTree)
{
    const ArbreTemoin arbre;
    std::vector<int> ids;
    for (int id = TestAPIDispatcher::NextPresetID(arbre, -5); id != -1 && ids.size() < 20;
         id = TestAPIDispatcher::NextPresetID(arbre, id))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1001001, 1001002, 1002001, 1003001, 2001001}));

    long b = 0, s = 0, p = 0;
    ASSERT_TRUE(TestAPIDispatcher::decodeID(2003004, &b, &s, &p));
    EXPECT_EQ(b * 100 + s * 10 + p, 123);
    EXPECT_EQ(TestAPIDispatcher::encodeID(1, 2, 3), 2003004);
    EXPECT_EQ(TestAPIDispatcher::encodeID(0, 999, 0), -1) << "would carry into the bank";
    for (int id : {1001000, 0, -1, 999999})
        EXPECT_FALSE(TestAPIDispatcher::decodeID(id, &b, &s, &p)) << id;

    // The plug-in over the fixed stand-in tree: the last preset of the last
    // real bank ends it.
    CKorvaner k;
    k.AttacheArbre(nullptr);
    EXPECT_EQ(k.getNextPresetID(-5), 1001001);
    EXPECT_EQ(k.getNextPresetID(1001004), 1002001);
    EXPECT_EQ(k.getNextPresetID(5006017), -1);
}

TEST(KorvanerHote, LoadingAndNamingPresetsById)
{
    CKorvaner k;
    k.AttacheArbre(nullptr);
    EXPECT_EQ(k.getPresetName(3002005), "Preset 3.2.5");
    EXPECT_EQ(k.getPresetName(1001000), "");
    EXPECT_EQ(k.loadPreset(3002005), 0);
    EXPECT_EQ(k.GetIndiceFichier(), 2);
    EXPECT_EQ(k.GetIndiceBanque(), 1);
    EXPECT_EQ(k.GetIndiceInstrument(), 4);
    EXPECT_FLOAT_EQ(k.getParameter(696), 2.0f / 5.0f);
    // Below the first id there is no bank -1 to go to: refused, nothing moves.
    EXPECT_EQ(k.loadPreset(999999), -1);
    EXPECT_EQ(k.GetIndiceFichier(), 2);
    EXPECT_EQ(k.GetIndiceInstrument(), 4);
}

TEST(KorvanerHote, PrivateRequests)
{
    CKorvaner k;
    k.AttacheArbre(nullptr);
    const VstIntPtr id = k.vendorSpecific(kPrive, 0, nullptr, -1.0f);
    EXPECT_NE(id, 0);
    EXPECT_EQ(k.vendorSpecific(kPrive, 0, nullptr, 0.0f), 12);
    EXPECT_EQ(k.vendorSpecific(kPrive, 0, nullptr, 3.0f), 0);
    EXPECT_EQ(k.vendorSpecific(kPrive + 1, 0, nullptr, -1.0f), 0);

    // Long names: 32 characters at most, no NUL at 32 or more.
    char nom[40];
    std::memset(nom, '#', sizeof nom);
    EXPECT_EQ(k.vendorSpecific(kPrive, 286, nom, 25.0f), 1);
    EXPECT_STREQ(nom, "Dry Level Chorus/Phaser");
    std::memset(nom, '#', sizeof nom);
    EXPECT_EQ(k.vendorSpecific(kPrive, 0, nom, 25.9f), 1);
    EXPECT_STREQ(nom, k.ParamName(0));
    // Nothing is written without a buffer or for an index no int holds, and
    // an opt that is no whole number an int holds names no request.
    EXPECT_EQ(k.vendorSpecific(kPrive, 0, nullptr, 25.0f), 0);
    std::memset(nom, '#', sizeof nom);
    EXPECT_EQ(k.vendorSpecific(kPrive, VstIntPtr{1} << 40, nom, 25.0f), 0);
    EXPECT_EQ(nom[0], '#');
    for (float opt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e20f, -1e20f})
        EXPECT_EQ(k.vendorSpecific(kPrive, 0, nom, opt), 0) << opt;
    EXPECT_EQ(nom[0], '#');

    // The test operations.
    EXPECT_EQ(k.vendorSpecific(kPrive, 0, const_cast<char*>("x"), 10.0f), 0);
    EXPECT_EQ(k.vendorSpecific(kPrive, Motif(3.75f), const_cast<char*>("x"), 11.0f), 3);
    EXPECT_EQ(k.vendorSpecific(kPrive, Motif(-1e30f), nullptr, 11.0f), 0) << "no int holds it";
    EXPECT_EQ(k.vendorSpecific(kPrive, -5, nullptr, 12.0f), 1001001);
    EXPECT_EQ(k.vendorSpecific(kPrive, VstIntPtr{1} << 40, nullptr, 12.0f), -1);
    EXPECT_EQ(Flottant(k.vendorSpecific(kPrive, Motif(2.0f), nullptr, 15.0f)), 0.0f);
    std::memset(nom, '#', sizeof nom);
    EXPECT_EQ(k.vendorSpecific(kPrive, 5006017, nom, 14.0f), 0);
    EXPECT_STREQ(nom, "Preset 5.6.17");
    EXPECT_EQ(k.vendorSpecific(kPrive, 5006017, nullptr, 14.0f), 0);
    EXPECT_EQ(k.vendorSpecific(kPrive, 3002005, nullptr, 13.0f), 0);
    EXPECT_EQ(k.GetIndiceInstrument(), 4);
    EXPECT_TRUE(k.isTestAPISupported());
    EXPECT_TRUE(k.setTestParameter("x", 1.0f));
}

// The mouse wheel reaches the editor only with both halves of its tag.
TEST(KorvanerHote, MouseWheelGoesToTheEditor)
{
    struct Editeur : ZelkEditor
    {
        std::vector<float> pas;
        bool onWheel(float d) override
        {
            pas.push_back(d);
            return true;
        }
    };
    CKorvaner k;
    auto e = std::make_unique<Editeur>();
    Editeur* editeur = e.get();
    k.setEditor(std::move(e));
    EXPECT_EQ(k.vendorSpecific(0x73744341, 0x57686565, nullptr, -2.5f), 1);
    EXPECT_EQ(k.vendorSpecific(0x73744341, 0x57686566, nullptr, 1.0f), 0);
    EXPECT_EQ(editeur->pas, std::vector<float>{-2.5f});
}

TEST(KorvanerHote, ModulationWheelIsPatchedThroughAFreeMixerChannel)
{
    CKorvaner k;
    k.KorvanerDefaut();
    EXPECT_EQ(k.adaptCurrentProgram(), 2) << "no mixer channel is linked";
    k.setParameter(528, 1.0f); // channel 3 links to 4; channel 3 itself links to 2
    k.setParameter(527, 1.0f);
    k.setParameter(588, 5.0f); // oscillator 1's first FM input is taken
    const float vitesse = k.getParameter(230);
    ASSERT_EQ(k.adaptCurrentProgram(), 1);
    struct Attendu
    {
        int index;
        float valeur;
    };
    const Attendu attendus[] = {{682, 83.0f}, {208, 1.0f},  {666, 99.0f}, {588, 5.0f},     {589, 59.0f},
                                {65, 0.545625f}, {596, 59.0f}, {76, 0.545625f}, {604, 59.0f}, {87, 0.545625f},
                                {192, 0.0f}, {543, 1.0f}, {528, 1.0f}, {559, 1.0f}, {230, 0.4389302f},
                                {386, 0.5f}, {232, 0.0f}, {233, 0.0f}};
    for (const Attendu& a : attendus)
        EXPECT_EQ(k.getParameter(a.index), a.valeur) << a.index;
    EXPECT_NE(vitesse, 0.4389302f);
    EXPECT_TRUE(k.isLfoUsed());
    EXPECT_EQ(k.adaptCurrentProgram(), 3);

    // The second LFO already in use keeps its settings.
    CKorvaner l;
    l.KorvanerDefaut();
    l.setParameter(526, 1.0f);
    l.setParameter(666, 100.0f);
    ASSERT_TRUE(l.isLfoUsed());
    const float rate = l.getParameter(230);
    EXPECT_EQ(l.adaptCurrentProgram(), 1);
    EXPECT_EQ(l.getParameter(230), rate);
}

// The reference tone is the engine's command 105; the editor's place is
// kept for the editor to read back.
TEST(KorvanerHote, BeepAndViewPosition)
{
    route::Journal journal;
    route::MoteurEnregistreur moteur(journal);
    CKorvaner k(moteur);
    journal.Efface();
    k.beep(true);
    k.beep(false);
    std::vector<long> valeurs;
    for (const auto& e : journal.evenements)
        if (e.texte == "C105")
            valeurs.push_back(e.commande.valeur);
    EXPECT_EQ(valeurs, (std::vector<long>{1, 0}));

    long x = -1, y = -1;
    k.getViewPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(k.setViewPosition(120, -40));
    k.getViewPosition(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, -40);
}
