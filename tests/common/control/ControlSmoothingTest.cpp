/*
 * Checks the one-pole smoothing that ControlMapSmoothingState applies to each parameter's glide.
 * setTargetValue activates an entry, and each processMapping call moves every active entry's
 * current value toward its target and reports it to a ControlMapHandler. An entry stops once it
 * snaps onto its target. A step uses the fast coefficient while the distance is above
 * kSmoothingCoeffThreshold and the slow one otherwise. RunGlide counts those steps so that glide
 * lengths can be pinned.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ControlMapHandler.h"
#include "ControlMapSmoothingState.h"
#include "ControlSmoothing.h"

namespace
{
// Records what the smoothing hands the plug-in.
struct LastCallRecorder : ControlMapHandler
{
    // Counts every report and keeps the last one, so RunGlide can check one report per step and
    // the final value.
    void handleControl(int parameter, float value) override
    {
        ++calls;
        lastParameter = parameter;
        lastValue = value;
    }
    int calls = 0;
    int lastParameter = -1;
    float lastValue = -1.0f;
};

struct Glide
{
    int steps = 0;     // processMapping calls until the entry stopped
    int fastSteps = 0; // of them, taken with the fast coefficient
    float last = 0.0f; // the value reported by the last one
};

// Glides parameter 7 from `from` to `to` and returns the number of processMapping calls it took;
// the cap of 100000 stops a glide that never ends from hanging the test.
Glide RunGlide(float from, float to)
{
    ControlMapSmoothingState state;
    state.insert(7);
    // The entry starts at 0; glide there first when starting elsewhere.
    if (from != 0.0f)
    {
        state.setTargetValue(7, from);
        LastCallRecorder settle;
        while (state.find(7)->active)
            state.processMapping(&settle);
        // Settling snaps to the target exactly.
        EXPECT_EQ(state.find(7)->current, from);
    }
    state.setTargetValue(7, to);
    LastCallRecorder handler;
    Glide glide;
    while (state.find(7)->active)
    {
        const float before = state.find(7)->current;
        // Classifies each step by its distance before moving, using the same strict comparison
        // that picks the fast coefficient.
        if (std::fabs(to - before) > ControlSmoothing::kSmoothingCoeffThreshold)
            ++glide.fastSteps;
        state.processMapping(&handler);
        ++glide.steps;
        if (glide.steps > 100000)
            break;
    }
    // Each step reports exactly once, including the final step that snaps.
    EXPECT_EQ(handler.calls, glide.steps);
    glide.last = handler.lastValue;
    return glide;
}
} // namespace

TEST(ControlSmoothing, CoefficientsAreTheTimeConstantsOf44And353Steps)
{
    // Each coefficient is 1 - exp(-1/N), so about 63% of the distance is covered after N steps,
    // with N = 44.1 for fast and 352.8 for slow.
    EXPECT_FLOAT_EQ(ControlSmoothing::sSmoothingCoeffFast, float(1.0 - std::exp(-1.0 / 44.1)));
    EXPECT_FLOAT_EQ(ControlSmoothing::sSmoothingCoeffSlow, float(1.0 - std::exp(-1.0 / 352.8)));
}

TEST(ControlSmoothing, GlidesTakeTheirStatedNumberOfBlocks)
{
    struct Case
    {
        float from, to;
        int steps, fastSteps;
    };
    // From 0 to 1, the first 133 steps are above the threshold and run fast, and the other 806 run
    // slow until the snap; 0.5 to 0.52 starts inside the threshold and stays slow throughout.
    const Case cases[] = {
        {0.0f, 1.0f, 939, 133},
        {0.5f, 0.52f, 490, 0},
        {0.5f, 0.503f, 1, 0}, // within 0.005: snaps at once
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Glide glide = RunGlide(c.from, c.to);
        EXPECT_EQ(glide.steps, c.steps);
        EXPECT_EQ(glide.fastSteps, c.fastSteps);
        EXPECT_EQ(glide.last, c.to) << "the call that snaps reports the target";
    }
}

TEST(ControlSmoothing, ExactlyTheThresholdTakesTheSlowCoefficient)
{
    const float far = ControlSmoothing::kSmoothingCoeffThreshold;
    // process(target, current) returns the next value. A distance equal to the threshold is not
    // above it, so stepping from 0 toward it moves by the slow fraction, while a distance of 0.5
    // moves by the fast one.
    EXPECT_FLOAT_EQ(ControlSmoothing::process(far, 0.0f), far * ControlSmoothing::sSmoothingCoeffSlow);
    EXPECT_FLOAT_EQ(ControlSmoothing::process(0.5f, 0.0f), 0.5f * ControlSmoothing::sSmoothingCoeffFast);
}

TEST(ControlSmoothingState, ReportsOnlyActiveEntriesInParameterOrderAndIgnoresUnknownOnes)
{
    ControlMapSmoothingState state;
    state.insert(9);
    state.insert(3);
    state.setTargetValue(42, 1.0f); // no entry: ignored
    struct OrderHandler : ControlMapHandler
    {
        void handleControl(int parameter, float) override { order.push_back(parameter); }
        std::vector<int> order;
    } handler;
    // No entry is active yet, so nothing is reported.
    state.processMapping(&handler);
    EXPECT_TRUE(handler.order.empty());

    state.setTargetValue(9, 1.0f);
    state.setTargetValue(3, 1.0f);
    state.processMapping(&handler);
    // Entries are reported in ascending parameter order (3, then 9) whatever the insertion order,
    // and one step from 0 toward 1 leaves parameter 3 at exactly the fast coefficient.
    EXPECT_EQ(handler.order, (std::vector<int>{3, 9}));
    EXPECT_FLOAT_EQ(state.find(3)->current, ControlSmoothing::sSmoothingCoeffFast);

    // insert leaves an existing entry as it is.
    state.insert(3);
    EXPECT_TRUE(state.find(3)->active);
}
