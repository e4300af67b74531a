/*
 * Exercises ControlMap through its public calls. Learn requests queued by requestForAssignment
 * take effect only when handleAssignmentRequest drains them. addEntry binds a parameter to one
 * controller at a time, with a 0..1 range that setMin and setMax can edit. processControl writes
 * range-scaled targets into a ControlMapSmoothingState unless gControlMapMutex is held elsewhere.
 * Each test builds its own map, so no state passes between tests.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ControlMap.h"
#include "ControlMapMutex.h"
#include "ControlMapSmoothingState.h"
#include "LockHolder.h"


TEST(ControlMap, RingHoldsSixteenRequestsAndDropsTheSeventeenth)
{
    ControlMap map(0, "A");
    // Seventeen requests against a ring of sixteen: parameters 0..15 get controllers 10..25, and
    // the request for parameter 16 is not kept.
    for (int i = 0; i < 17; ++i)
        map.requestForAssignment(cc, 10 + i, i, 0.5f);
    // With nullptr no smoothing state is passed in, yet the queued requests are still applied.
    map.handleAssignmentRequest(nullptr);
    EXPECT_EQ(map.getEntryCount(), 16);
    EXPECT_FALSE(map.isMapped(16));

    // Drained: room again.
    map.requestForAssignment(cc, 40, 16, 0.5f);
    map.handleAssignmentRequest(nullptr);
    EXPECT_EQ(map.getControlId(16), 40);
}

TEST(ControlMap, BindingMovesAParameterAndKeepsAnUnchangedOne)
{
    ControlMap map(0, "A");
    map.addEntry(cc, 7, 12);
    map.setMin(cc, 7, 12, 0.25f);
    map.addEntry(cc, 7, 12); // the same binding keeps its range
    EXPECT_FLOAT_EQ(map.getMin(cc, 7, 12), 0.25f);

    map.addEntry(nrpn, 300, 12); // another controller: moved, range 0..1 again
    EXPECT_FALSE(map.hasEntry(cc, 7, 12));
    EXPECT_TRUE(map.hasEntry(nrpn, 300, 12));
    // A parameter of -1 looks the controller up across all parameters; after the move, cc 7 drives
    // none.
    EXPECT_EQ(map.findEntry(cc, 7, -1), nullptr);
    EXPECT_FLOAT_EQ(map.getMin(nrpn, 300, 12), 0.0f);
    EXPECT_EQ(map.getEntryCount(), 1);
}

TEST(ControlMap, OneControllerDrivesItsParametersInBindingOrderThroughTheirRanges)
{
    ControlMap map(0, "A");
    map.addEntry(cc, 20, 9);
    map.addEntry(cc, 20, 4);
    // Min above max is accepted and the range runs downward: controller value 0 gives parameter 4
    // the target 0.8, and value 1 gives 0.2.
    map.setMin(cc, 20, 4, 0.8f);
    map.setMax(cc, 20, 4, 0.2f);
    std::vector<int> order;
    map.forEachParameter([&](int parameter) { order.push_back(parameter); });
    // Parameters are visited in binding order (9, then 4), not in numeric order.
    EXPECT_EQ(order, (std::vector<int>{9, 4}));

    ControlMapSmoothingState state;
    // Each parameter gets a glide entry before any control arrives; the find calls below read
    // those entries.
    state.insert(9);
    state.insert(4);
    ASSERT_TRUE(map.processControl(&state, cc, 20, 0.0f));
    EXPECT_FLOAT_EQ(state.find(4)->target, 0.8f);
    EXPECT_FLOAT_EQ(state.find(9)->target, 0.0f);
    ASSERT_TRUE(map.processControl(&state, cc, 20, 1.0f));
    EXPECT_FLOAT_EQ(state.find(4)->target, 0.2f);
    EXPECT_FLOAT_EQ(state.find(9)->target, 1.0f);
}

TEST(ControlMap, MissingBindingsReportDefaultsAndEditsOfThemDoNothing)
{
    ControlMap map(0, "A");
    // Each call names a binding that does not exist, and none of them may create one.
    map.setMin(cc, 1, 2, 0.3f);
    map.removeEntry(cc, 1, 2);
    map.removeParameter(2);
    EXPECT_FLOAT_EQ(map.getMin(cc, 1, 2), 0.0f);
    EXPECT_FLOAT_EQ(map.getMax(cc, 1, 2), 1.0f);
    EXPECT_EQ(map.getControlId(2), -1);
    EXPECT_EQ(map.getControlType(2), none);
    EXPECT_EQ(map.getKey(2), ControlMap::kNullKey);
}

TEST(ControlMap, RemovingAControllerOrClearingUnbindsEveryParameter)
{
    ControlMap map(3, "A");
    map.addEntry(cc, 20, 1);
    map.addEntry(cc, 20, 2);
    map.addEntry(cc, 21, 3);
    // Parameter -1 removes cc 20 from every parameter it drives (1 and 2), which leaves cc 21 on
    // parameter 3.
    map.removeEntry(cc, 20, -1);
    EXPECT_FALSE(map.isMapped(1));
    EXPECT_FALSE(map.isMapped(2));
    EXPECT_TRUE(map.isMapped(3));

    // Queued before the clear: cc 5 for parameter 6, which the drain below applies.
    map.requestForAssignment(cc, 5, 6, 1.0f);
    map.clear();
    EXPECT_FALSE(map.isMapped(3));
    EXPECT_EQ(map.getControlId(3), -1);
    EXPECT_EQ(map.getControlType(3), none);
    EXPECT_EQ(map.getId(), 3);
    // Pending requests survive a clear.
    map.handleAssignmentRequest(nullptr);
    EXPECT_EQ(map.getControlId(6), 5);
}

TEST(ControlMap, LearnRequestMovesAGlidingParameterButNotANewOne)
{
    ControlMap map(0, "A");
    ControlMapSmoothingState state;
    map.addEntry(cc, 20, 5);
    state.insert(5);
    map.requestForAssignment(cc, 21, 5, 0.6f); // moved: keeps its glide entry
    map.requestForAssignment(cc, 22, 8, 0.7f); // new: no entry yet when applied
    map.handleAssignmentRequest(&state);
    EXPECT_EQ(map.getControlId(5), 21);
    EXPECT_TRUE(state.find(5)->active);
    EXPECT_FLOAT_EQ(state.find(5)->target, 0.6f);
    ASSERT_NE(state.find(8), nullptr);
    EXPECT_FALSE(state.find(8)->active);
}

TEST(ControlMap, AMessageWhileTheEditorHoldsTheLockIsNotApplied)
{
    ControlMap map(0, "A");
    map.addEntry(cc, 20, 5);
    ControlMapSmoothingState state;
    state.insert(5);
    {
        // For the rest of this block, LockHolder keeps gControlMapMutex locked from another
        // thread, so processControl returns false and leaves the state alone.
        LockHolder editor(gControlMapMutex);
        EXPECT_FALSE(map.processControl(&state, cc, 20, 1.0f));
    }
    EXPECT_FALSE(state.find(5)->active);
    // Once the holder is gone, the same message is applied and starts the glide.
    EXPECT_TRUE(map.processControl(&state, cc, 20, 1.0f));
    EXPECT_TRUE(state.find(5)->active);
}

TEST(ControlMap, CompareTellsDifferentBindingsAndRanges)
{
    ControlMap a(0, "A");
    ControlMap b(1, "B");
    a.addEntry(cc, 1, 1);
    // Here compare gives 1 while only a has the binding, 0 once both have it with the same range
    // even though names and ids differ, and -1 after b's max becomes 0.5.
    EXPECT_EQ(a.compare(b), 1);
    b.addEntry(cc, 1, 1);
    EXPECT_EQ(a.compare(b), 0);
    b.setMax(cc, 1, 1, 0.5f);
    EXPECT_EQ(a.compare(b), -1);
}
