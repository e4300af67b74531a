// The editor's instrument facade on the real plug-in: the editor-only
// indices and how they reach the parameter model, the modified mark, the
// host's edit gestures and the learnt range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "ACablePanel.h"
#include "CableConnectionManager.h"
#include "CableTensionControl.h"
#include "FilterTypes.h"
#include "../RouteEnregistree.h"
#include "ZelkDrivers.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

namespace
{
using route::MoteurEnregistreur;

// The edit gestures the host saw: +index for a begin, -index - 1 for an end.
std::vector<int> sGestes;

// Stands in for the host. It fills the product and vendor strings, logs every begin and end of an
// edit gesture into sGestes, and answers 0 to anything else.
VstIntPtr RappelHoteInconnu(AEffect*, int opcode, int index, VstIntPtr, void* ptr, float)
{
    // A host of no known family: the editor's knob mode is the host's.
    if (opcode == audioMasterGetProductString || opcode == audioMasterGetVendorString)
    {
        // The buffer belongs to the caller; the nonzero return reports the string as given.
        std::strcpy(static_cast<char*>(ptr), "Essai");
        return 1;
    }
    // An end is stored as -index - 1 so that the end of parameter 0 (-1) differs from its begin
    // (0); for example, the end of 63 is logged as -64.
    if (opcode == audioMasterBeginEdit)
        sGestes.push_back(index);
    else if (opcode == audioMasterEndEdit)
        sGestes.push_back(-index - 1);
    return 0;
}

// Members are built in declaration order, and each one takes the member above it: the engine needs
// the journal, the plug-in the engine, and the facade the plug-in and its editor. Reordering them
// would hand over objects not yet built.
struct Facade : testing::Test
{
    route::Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur, &RappelHoteInconnu};
    ZelkInterface f{&k, k.getEditor()};

    Facade()
    {
        k.KorvanerDefaut();
        // sGestes is global and outlives each test, so it is emptied after the defaults are
        // loaded; anything the construction or reset sent to the host is not counted.
        sGestes.clear();
    }
};

// Holds the last tension it was given and returns it, so a test can see whether index 2000 reached
// the cable tension control and whether the facade reads it back through this control.
struct Tension : CableTensionControl
{
    double valeur = 0.0;
    void setCableTension(double v) override { valeur = v; }
    double getCableTension() override { return valeur; }
};
} // namespace

// Each switch index drives two plug-in parameters with the opposite value. Writing 1 to 990 stores
// 0 in 352 and 353, and writing 0 stores 1. The switch reads 1 only while both members are 1, so
// zeroing the second member alone turns it off.
TEST_F(Facade, EffectSwitchesSetTheirPairAndReadItBack)
{
    for (const auto& [interrupteur, premier, second] :
         std::vector<std::tuple<int, int, int>>{{990, 352, 353}, {991, 350, 351}, {992, 346, 347}})
    {
        f.setParameter(interrupteur, 1.0f);
        EXPECT_EQ(k.getParameter(premier), 0.0f) << interrupteur;
        EXPECT_EQ(k.getParameter(second), 0.0f) << interrupteur;
        EXPECT_EQ(f.getParameter(interrupteur), 0.0f) << interrupteur;
        f.setParameter(interrupteur, 0.0f);
        EXPECT_EQ(k.getParameter(premier), 1.0f) << interrupteur;
        EXPECT_EQ(k.getParameter(second), 1.0f) << interrupteur;
        EXPECT_EQ(f.getParameter(interrupteur), 1.0f) << interrupteur;
        k.setParameter(second, 0.0f);
        EXPECT_EQ(f.getParameter(interrupteur), 0.0f) << "both members decide";
    }
}

// The notes in release (523) are held below the voice count (798) in steps of 1/63: with 16 voices
// the most is 15/63, and with 32 it is 31/63. Raising the voices leaves the stored value alone;
// lowering them clamps it before the new count is stored.
TEST_F(Facade, NotesInReleaseAreLimitedByTheVoiceCount)
{
    f.setParameter(798, 0.2f); // 16 voices
    f.setParameter(523, 1.0f);
    EXPECT_FLOAT_EQ(k.getParameter(523), 15.0f / 63.0f);
    f.setParameter(798, 0.9f); // 64 voices: nothing to lower
    EXPECT_FLOAT_EQ(k.getParameter(523), 15.0f / 63.0f);
    f.setParameter(523, 1.0f);
    EXPECT_FLOAT_EQ(k.getParameter(523), 1.0f);
    f.setParameter(798, 0.5f); // 32 voices: lowered first
    EXPECT_FLOAT_EQ(k.getParameter(523), 31.0f / 63.0f);
    EXPECT_FLOAT_EQ(k.getParameter(798), 0.5f);
    // A value no step count can hold is limited, not converted blindly.
    f.setParameter(523, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(k.getParameter(523), 31.0f / 63.0f);
}

// Writing driver 937 copies the value into all three members 588, 596 and 604. Reading a driver
// answers with its first member only, which is why changing member 138 of driver 1018 leaves its
// read at 0.25.
TEST_F(Facade, ADriverSetsItsThreeMembersAndReadsTheFirst)
{
    f.setParameter(937, 5.0f);
    EXPECT_EQ(k.getParameter(588), 5.0f);
    EXPECT_EQ(k.getParameter(596), 5.0f);
    EXPECT_EQ(k.getParameter(604), 5.0f);
    EXPECT_EQ(f.getParameter(937), 5.0f);
    f.setParameter(1018, 0.25f); // row 4 of the last bank
    for (int membre : {127, 138, 149})
        EXPECT_FLOAT_EQ(k.getParameter(membre), 0.25f) << membre;
    k.setParameter(138, 0.75f);
    EXPECT_FLOAT_EQ(f.getParameter(1018), 0.25f) << "the first member answers";
}

// Filter types are stored as type / 3, so type 2 of filter 1 is 2/3 at 457. The journal is cleared
// first so that only the calls for filters 3 and -1 are checked: they must write nothing and leave
// the preset unmarked.
TEST_F(Facade, FilterTypesAreWrittenAsThirdsAndOnlyForThreeFilters)
{
    f.setFilterType(1, 2);
    EXPECT_FLOAT_EQ(k.getParameter(457), 2.0f / 3.0f);
    EXPECT_EQ(f.getFilterType(1), 2);
    journal.Efface();
    f.setFilterType(3, 1);
    f.setFilterType(-1, 1);
    EXPECT_TRUE(journal.evenements.empty());
    EXPECT_FALSE(f.presetMark().IsModified()) << "no user edit of the sound";
}

TEST_F(Facade, SequencerStepsReadSnappedAndNeverAboveTheLastMiddle)
{
    for (const auto& [stocke, lu] : std::vector<std::pair<float, float>>{
             {0.37f, 0.35f}, {0.0f, 0.05f}, {0.999f, 0.95f}, {1.0f, 0.95f}, {0.5f, 0.55f}})
    {
        k.setParameter(363, stocke);
        EXPECT_FLOAT_EQ(f.getParameter(363), lu) << stocke;
    }
    k.setParameter(368, 0.37f);
    EXPECT_FLOAT_EQ(f.getParameter(368), 0.37f) << "only 360..367 snap";
}

// Setting the vowel must journal each of the bands F0 to F3. The set folds repeated texts, so a
// count of 1 means the band was written at least once.
TEST_F(Facade, TheFormantVowelReadsTheBandsBack)
{
    journal.Efface();
    f.setParameter(316, 0.4f);
    std::set<std::string> textes;
    for (const auto& t : journal.Textes())
        textes.insert(t);
    for (const char* bande : {"F0", "F1", "F2", "F3"})
        EXPECT_EQ(textes.count(bande), 1u) << bande;
}

// Index 2000 goes to the cable tension control and is read back from it. The learn range at 1061
// and 1062 does not mark the preset; a sound parameter (40) does, and so does an effect switch
// (990) after a clear.
TEST_F(Facade, OnlyTheUsersSoundEditsMarkThePresetModified)
{
    Tension tension;
    f.setCableTensionControl(&tension);
    f.setParameter(2000, 1.0f);
    EXPECT_EQ(tension.valeur, 1.0);
    EXPECT_EQ(f.getParameter(2000), 1.0f);
    f.setParameter(1061, 0.2f);
    f.setParameter(1062, 0.8f);
    EXPECT_FALSE(f.presetMark().IsModified());
    f.setParameter(40, 0.3f);
    EXPECT_TRUE(f.presetMark().IsModified());
    f.presetMark().Clear();
    f.setParameter(990, 1.0f);
    EXPECT_TRUE(f.presetMark().IsModified());
}

// With no tension control of its own, the facade passes 2000 to the GUI interface's cabled panel,
// which shows 1.0 as a tension of 20. The panel is registered with the GUI before the GUI is
// handed to the facade. Clearing it at the end leaves the fixture's facade, which outlives these
// locals, without a pointer to them.
TEST_F(Facade, TheEditorsGuiInterfaceTakesTheCableTension)
{
    ZelkGuiInterface gui;
    CableConnectionManager manager(&f, &gui);
    ACablePanel panneau(&f, &gui, &manager);
    gui.setCabledPanel(&panneau);
    f.setGuiInterface(&gui);
    f.setParameter(2000, 1.0f);
    EXPECT_DOUBLE_EQ(panneau.getCableTension(), 20.0);
    EXPECT_FLOAT_EQ(f.getParameter(2000), 1.0f);
    f.setGuiInterface(nullptr);
    EXPECT_EQ(f.getParameter(2000), 0.0f) << "the tension left with its GUI interface";
}

// The client is created before an assignment is made and removed at the end, so the mapping does
// not carry into other tests. While 40 is being learnt, 1061 and 1062 act as the minimum and
// maximum of its assignment, so 0.2 becomes its learnt minimum.
TEST_F(Facade, TheLearnWindowsRangeIsTheLearntAssignments)
{
    ControlMapClient& client = f.getControlMapClient();
    client.create("Facade");
    f.assignControl(cc, 20, 40);
    f.startLearningControl(40);
    EXPECT_TRUE(f.isLearningControl());
    f.setParameter(1061, 0.2f);
    f.setParameter(1062, 0.6f);
    EXPECT_FLOAT_EQ(f.getParameter(1061), 0.2f);
    EXPECT_FLOAT_EQ(f.getParameter(1062), 0.6f);
    EXPECT_FLOAT_EQ(f.getControlMin(cc, 20, 40), 0.2f);
    f.stopLearningControl(40);
    EXPECT_FALSE(f.isLearningControl());
    // Nothing learnt for this one: the slider changes nothing, and no
    // exception leaves the facade.
    f.startLearningControl(41);
    EXPECT_NO_THROW(f.setParameter(1061, 0.3f));
    client.remove();
}

// The host has 344 parameters: a gesture reaches it only for those, a
// driver's gesture brackets its members, an end needs its begin, and closing
// ends whatever is open.
TEST_F(Facade, GesturesReachTheHostOnlyForItsParametersAndAlwaysEnd)
{
    // Driver 932's begin reaches the host as one begin for each of its members 63, 74 and 85; its
    // end closes them in the same order as -64, -75 and -86.
    f.beginParameterAutomated(932);
    EXPECT_EQ(sGestes, (std::vector<int>{63, 74, 85}));
    f.endParameterAutomated(932);
    EXPECT_EQ(sGestes, (std::vector<int>{63, 74, 85, -64, -75, -86}));

    sGestes.clear();
    // None of these reaches the host: indices at or above 344, negative ones, and driver 937,
    // whose members 588, 596 and 604 are not host parameters either.
    for (int index : {412, 937, 350, 930, 2000, -1, 9107})
    {
        f.beginParameterAutomated(index);
        f.endParameterAutomated(index);
    }
    EXPECT_TRUE(sGestes.empty());

    f.endParameterAutomated(40); // a learn click: no begin came first
    EXPECT_TRUE(sGestes.empty());

    {
        // This second facade is destroyed with two gestures open. Its end closes 40 and then
        // driver 934's members 61, 72 and 83, in the order they were begun.
        ZelkInterface editeur{&k, k.getEditor()};
        editeur.beginParameterAutomated(40);
        editeur.beginParameterAutomated(934);
    }
    EXPECT_EQ(sGestes, (std::vector<int>{40, 61, 72, 83, -41, -62, -73, -84}));
}

// The host's indices 0 to 343 count, and so do drivers whose members are host parameters, such as
// 932 (63, 74, 85) and 1018 (127, 138, 149). Driver 937, whose members lie above 343, does not
// count, and neither do the switches or the tension index.
TEST_F(Facade, AutomatableAsTheHostAndTheEditorSeeIt)
{
    for (int index : {0, 343, 411, 932, 934, 974, 976, 1016, 1018})
        EXPECT_TRUE(f.isParameterAutomatable(index)) << index;
    for (int index : {-1, 412, 930, 937, 940, 990, 2000})
        EXPECT_FALSE(f.isParameterAutomatable(index)) << index;
}

// The callback names a host of no known family, so the facade answers whatever mode the editor was
// set to, for each of the two modes tried.
TEST_F(Facade, TheKnobModeIsTheHostsUnlessTheHostIsKnownToNeedLinear)
{
    k.getEditor()->setKnobMode(InstrumentInterface::kKnobCirculaire);
    EXPECT_EQ(f.getKnobMode(), InstrumentInterface::kKnobCirculaire);
    k.getEditor()->setKnobMode(InstrumentInterface::kKnobCirculaireRelatif);
    EXPECT_EQ(f.getKnobMode(), InstrumentInterface::kKnobCirculaireRelatif);
}

// Scanning 900 to 1099 finds 45 drivers. With three members each, 135 distinct members means no
// parameter belongs to two drivers. The listed indices fall inside that range but are not drivers.
TEST(ZelkDrivers, FortyFiveDriversOverOneHundredAndThirtyFiveDistinctParameters)
{
    std::set<int> membres;
    int pilotes = 0;
    for (int index = 900; index < 1100; ++index)
    {
        if (!ZelkDrivers::IsDriver(index))
            continue;
        ++pilotes;
        for (int m : ZelkDrivers::MembersOf(index))
            membres.insert(m);
    }
    EXPECT_EQ(pilotes, 45);
    EXPECT_EQ(membres.size(), 135u);
    for (int index : {929, 945, 971, 987, 1013, 1029})
        EXPECT_FALSE(ZelkDrivers::IsDriver(index)) << index;
}

// A first member of one of the first ten rows echoes as its driver (61 to 934, 127 to 1018). A
// second member such as 72, or an index of no driver such as 40, echoes as itself.
TEST(ZelkDrivers, EchoesOfFirstMembersOfTheFirstTenRowsGoToTheDriver)
{
    for (const auto& [index, echo] : std::vector<std::pair<int, int>>{
             {61, 934}, {72, 72}, {65, 65}, {496, 930}, {514, 1014}, {590, 939}, {637, 1022}, {127, 1018}, {40, 40}})
        EXPECT_EQ(ZelkDrivers::EchoIndex(index), echo) << index;
}

// A stored value shows the nearest of the four types spaced by thirds, so the change from 0 to 1
// lies between 0.16 and 0.17, and from 2 to 3 between 0.83 and 0.84. Values too far outside 0 to
// 1, NaN and huge values give -1. NextType wraps 3 back to 0 and starts an unknown type at 0.
TEST(FilterTypes, StoredValuesShowTheNearestTypeAndNothingOutsideTheList)
{
    for (const auto& [valeur, type] : std::vector<std::pair<float, int>>{
             {0.16f, 0}, {0.17f, 1}, {0.83f, 2}, {0.84f, 3}, {1.0f, 3}, {0.0f, 0}, {-0.2f, 0}, {-0.6f, -1},
             {1.2f, -1}, {std::numeric_limits<float>::quiet_NaN(), -1}, {1e30f, -1}})
        EXPECT_EQ(FilterTypes::TypeOfValue(valeur), type) << valeur;
    EXPECT_EQ(FilterTypes::NextType(-1), 0);
    EXPECT_EQ(FilterTypes::NextType(3), 0);
}

// Only the user's click unplugs the input the new type hides; the type a
// patch brings leaves the patch's cables alone.
TEST_F(Facade, AClickOnTheTypeStripUnplugsTheHiddenInputAndALoadedTypeDoesNot)
{
    f.setParameter(578, 12.0f); // filter 2's resonance modulation
    f.setParameter(579, 13.0f); // and its first frequency modulation
    // Writing the type straight into the plug-in, as a loaded patch does, leaves the cable at 578
    // in place.
    k.setParameter(457, 1.0f / 3.0f);
    EXPECT_EQ(k.getParameter(578), 12.0f);
    // Filter 1 starts from type 0, so each step below moves it one type up.
    f.setFilterType(1, 0);
    f.stepFilterType(1); // to type 1: the resonance modulation hides
    EXPECT_EQ(f.getFilterType(1), 1);
    // -1 is the unplugged value: the resonance modulation input is gone, while the frequency
    // modulation at 579 stays.
    EXPECT_EQ(k.getParameter(578), -1.0f);
    EXPECT_EQ(k.getParameter(579), 13.0f);
    f.stepFilterType(1); // type 2 hides the same
    f.stepFilterType(1); // type 3 hides frequency modulation 1
    EXPECT_EQ(k.getParameter(579), -1.0f);
    EXPECT_EQ(f.getFilterType(1), 3);
}
