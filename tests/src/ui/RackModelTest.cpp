// The rack slots as data on the real plug-in: which module a slot value
// selects, the module menu, and the cables a module takes with it when it
// leaves the rack.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ConstantesTest.h"
#include "ParameterRackWrites.h"
#include "RackModel.h"
#include "../RouteEnregistree.h"
#include "ZelkInterface.h"

namespace
{
// The two rack identifiers every model call takes first; kEmpty is the module number a slot
// holding nothing reports.
constexpr int k2U = RackModules::kRack2U;
constexpr int k1U = RackModules::kRack1U;
constexpr int kEmpty = RackModel::kEmpty;

// Oscillator 1's first FM input and envelope 1's output; a filter input and
// the formant's output.
constexpr int kEntreeOsc1 = 588;
constexpr int kSortieEnv1 = 51;
constexpr int kEntreeFiltre1 = 577;
constexpr int kSortieFormant = 153;

// A plug-in whose editor is open: the racks write through the facade.
struct Racks : testing::Test
{
    route::Banc b;
    // Members are built in declaration order, so the bench and its open editor exist before the
    // facade takes them, and the facade before the writes built on it.
    ZelkInterface f{&b.k, b.k.getEditor()};
    ParameterRackWrites ecritures{f, {kEntreeFiltre1, kEntreeOsc1, 596, 604}};
    RackModel& racks = b.k.getEditor()->Racks();

    Racks()
    {
        // The model first takes its slots from the plug-in's current parameter values. Only then
        // are the writes attached.
        racks.Load([this](int index) { return b.k.getParameter(index); });
        racks.setWrites(&ecritures);
    }
    // Members are destroyed in reverse order, so ecritures goes before b and its editor; detaching
    // here keeps the model from holding a pointer to gone writes.
    ~Racks() override { racks.setWrites(nullptr); }
    float P(int index) { return b.k.getParameter(index); }
};
} // namespace

// Traced cases: 2.9 gives 2 and -0.5 gives 0, so a value is cut toward zero, not floored. -1.0 and
// 6.0 fall outside the 2U rack's modules 0 to 5, and 15.0 outside the 1U rack's 0 to 14. NaN,
// ±1e30 and infinity all give kEmpty.
TEST(RackModel, SlotValuesTruncateAndAnythingOutsideTheListIsEmpty)
{
    for (const auto& [rack, valeur, module] : std::vector<std::tuple<int, float, int>>{
             {k2U, 2.9f, 2},
             {k2U, -0.5f, 0},
             {k2U, -1.0f, kEmpty},
             {k2U, 6.0f, kEmpty},
             {k2U, 5.99f, 5},
             {k1U, 15.0f, kEmpty},
             {k1U, 14.5f, 14},
             {k1U, kNaN, kEmpty},
             {k1U, 1e30f, kEmpty},
             {k1U, -1e30f, kEmpty},
             {k2U, std::numeric_limits<float>::infinity(), kEmpty}})
        EXPECT_EQ(RackModel::ModuleOfValue(rack, valeur), module) << rack << " " << valeur;
}

TEST_F(Racks, TheMenuDisablesPlacedModulesAndEmptyWritesTheModuleCount)
{
    // Parameters 416 and 417 hold the 1U rack's slots 0 and 1, as ModuleIn reads them below.
    // Placing modules 2 and 13 disables their menu entries.
    f.setParameter(416, 2.0f);
    f.setParameter(417, 13.0f);
    const auto menu = racks.Menu(k1U);
    ASSERT_EQ(menu.size(), 16u);
    EXPECT_EQ(menu[2].name, "Envelope 3");
    EXPECT_FALSE(menu[2].enabled);
    EXPECT_FALSE(menu[13].enabled);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_EQ(menu[15].name, "Empty");
    EXPECT_TRUE(menu[15].enabled);
    // Empty is the last entry, at the index equal to the module count, so its value is 15 for the
    // 1U rack and 6 for the 2U rack.
    EXPECT_EQ(RackModel::MenuValue(int(menu.size()) - 1), 15.0f);
    EXPECT_EQ(RackModel::MenuValue(int(racks.Menu(k2U).size()) - 1), 6.0f);

    f.setParameter(416, RackModel::MenuValue(15));
    EXPECT_EQ(racks.ModuleIn(k1U, 0), kEmpty);
    EXPECT_EQ(P(416), 15.0f);
    EXPECT_FALSE(racks.IsPlaced(k1U, 2));
}

TEST_F(Racks, AnEnvelopeLeavingUnplugsItsInputAndTheInputsItFeeds)
{
    f.setParameter(416, 0.0f);
    // Parameter 701 serves here as envelope 1's input, cabled to output 3. -1 is what an unplugged
    // jack reads in the checks below.
    f.setParameter(701, 3.0f);
    f.setParameter(kEntreeOsc1, float(kSortieEnv1));
    f.setParameter(596, 7.0f); // fed by another output: stays
    f.setParameter(416, 8.0f); // the ring modulator takes the slot
    EXPECT_EQ(P(701), -1.0f);
    EXPECT_EQ(P(kEntreeOsc1), -1.0f);
    EXPECT_EQ(P(596), 7.0f);
    EXPECT_FALSE(racks.IsPlaced(k1U, 0));
    // The ring modulator, module 8, now answers from slot 0.
    EXPECT_EQ(racks.SlotOf(k1U, 8), 0);
}

TEST_F(Racks, AMoveKeepsTheMoversCablesAndEmptiesTheSlotItLeft)
{
    f.setParameter(416, 0.0f); // envelope 1 in slot 0
    f.setParameter(417, 7.0f); // noise in slot 1
    f.setParameter(kEntreeOsc1, float(kSortieEnv1));
    f.setParameter(701, 3.0f);
    f.setParameter(713, 45.0f); // the noise's low-pass input
    f.setParameter(417, 0.0f);  // envelope 1 moves over the noise
    EXPECT_EQ(racks.ModuleIn(k1U, 1), 0);
    EXPECT_EQ(racks.ModuleIn(k1U, 0), kEmpty);
    EXPECT_EQ(P(kEntreeOsc1), float(kSortieEnv1)) << "the mover keeps its cables";
    EXPECT_EQ(P(701), 3.0f);
    EXPECT_EQ(P(713), -1.0f) << "the replaced module is unplugged";
    EXPECT_EQ(P(416), 15.0f) << "the old slot no longer names the module";
    // Writing 0 again to the slot already showing envelope 1 must leave the change counter as it
    // was.
    unsigned avant = racks.Version();
    f.setParameter(417, 0.0f);
    EXPECT_EQ(racks.Version(), avant) << "the module already shown: nothing changes";
}

TEST_F(Racks, TakingOutTheFormantUnplugsItsFourteenInputsAndWhatItFeeds)
{
    // 415 is the last of the 2U slot parameters 412 to 415. Module 5 there is the formant, and 6.0
    // below empties the slot.
    f.setParameter(415, 5.0f);
    for (int entree = 780; entree <= 793; ++entree)
        f.setParameter(entree, 10.0f);
    f.setParameter(kEntreeFiltre1, float(kSortieFormant));
    f.setParameter(415, 6.0f);
    for (int entree = 780; entree <= 793; ++entree)
        EXPECT_EQ(P(entree), -1.0f) << entree;
    EXPECT_EQ(P(kEntreeFiltre1), -1.0f);
}

TEST_F(Racks, AnAllEmptyPatchPlacesNoModule)
{
    // Written on the plug-in itself, not through f. 6.0 and 15.0 are each rack's Empty value, and
    // the Load below must agree with them.
    for (int index = 412; index <= 415; ++index)
        b.k.setParameter(index, 6.0f);
    for (int index = 416; index <= 423; ++index)
        b.k.setParameter(index, 15.0f);
    for (int module = 0; module < 6; ++module)
        EXPECT_FALSE(racks.IsPlaced(k2U, module)) << module;
    for (int module = 0; module < 15; ++module)
        EXPECT_FALSE(racks.IsPlaced(k1U, module)) << module;
    racks.Load([this](int index) { return P(index); });
    for (int module = 0; module < 15; ++module)
        EXPECT_FALSE(racks.IsPlaced(k1U, module)) << module;
}

TEST_F(Racks, WithTheEditorClosedTheRacksOnlyKeepTrack)
{
    f.setParameter(416, 0.0f);
    f.setParameter(701, 3.0f);
    // With no writes attached, a slot change updates the model but unplugs nothing, so 701 keeps
    // its cable.
    racks.setWrites(nullptr);
    b.k.setParameter(416, 15.0f);
    EXPECT_EQ(P(701), 3.0f);
    EXPECT_EQ(racks.ModuleIn(k1U, 0), kEmpty);
}

// A chunk applies its slots before its cables: the cables it brings stay.
TEST_F(Racks, AChunkKeepsTheCablesItBrings)
{
    f.setParameter(416, 0.0f);
    f.setParameter(kEntreeOsc1, float(kSortieEnv1));
    // getChunk hands back bytes the plug-in holds. They are copied at once so the saved program
    // stays fixed while the slot changes below.
    void* donnees = nullptr;
    b.k.getChunk(&donnees, false);
    const std::vector<uint8_t> chunk(static_cast<uint8_t*>(donnees),
                                     static_cast<uint8_t*>(donnees) + kTailleParamProgramme);
    f.setParameter(416, 3.0f);
    EXPECT_EQ(P(kEntreeOsc1), -1.0f);
    // setChunk takes a non-const pointer, so it gets a copy and chunk is left untouched.
    std::vector<uint8_t> copie = chunk;
    b.k.setChunk(copie.data(), VstInt32(copie.size()), false);
    EXPECT_EQ(racks.ModuleIn(k1U, 0), 0);
    EXPECT_EQ(P(kEntreeOsc1), float(kSortieEnv1));
}

TEST(RackModel, NoModuleHasMoreJacksThanASlotChangeCanUnplug)
{
    // For every module of every rack, inputs plus outputs must stay strictly below kMaxWrites.
    for (int rack = 0; rack < RackModules::kNbrRacks; ++rack)
        for (const auto& module : RackModules::Get(rack).modules)
            EXPECT_LT(module.inputs.size() + module.outputs.size(), RackModel::kMaxWrites) << module.name;
}
