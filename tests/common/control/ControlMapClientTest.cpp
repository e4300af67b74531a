/*
 * Checks ControlMapClient over a real control folder: learning controllers, the queue of
 * assignment requests, pending and bound ranges, glides after a load, empty and removed maps, name
 * refusals, maps shared between clients, values held back while a lock is busy, and an audio path
 * that allocates nothing. Each test starts from the fixture's current configuration "A". Handler
 * calls are recorded so that the tests can check which parameter received which value, in order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "ControlMapAlreadyExists.h"
#include "ControlMapClient.h"
#include "ControlMapHandler.h"
#include "ControlMapInvalidName.h"
#include "ControlMapMutex.h"
#include "ControlSmoothing.h"
#include "LockHolder.h"
#include "TempDataRoot.h"

namespace
{
struct RecordingHandler : ControlMapHandler
{
    void handleControl(int parameter, float value) override { calls.push_back({parameter, value}); }
    std::vector<std::pair<int, float>> calls;
};

// A client over a fresh control folder, with the configuration "A" current.
class Client : public testing::Test
{
protected:
    // The repository must be initialised on the folder before create, and the created "A" is the
    // current map in every test.
    Client()
    {
        root.MakeFolder("control");
        client.getRepository().init(juce::File(root.At("control")));
        client.create("A");
    }

    ControlMap& current() { return *client.getCurrentMap(); }

    TempDataRoot root;
    ControlMapClient client;
};
} // namespace

TEST_F(Client, LearningController20Then21BindsTheLearntParameterToTheLast)
{
    client.setLearntParameter(5);
    client.setLearnMode(true);
    for (int value : {64, 65, 66})
        client.learn(cc, 20, value / 127.0f);
    EXPECT_EQ(client.getLearntControlId(), 20);
    // One request queued: fifteen more still fit in the ring of sixteen.
    for (int i = 0; i < 15; ++i)
        current().requestForAssignment(cc, 100 + i, 100 + i, 0.0f);
    // Handling the queue binds parameter 5 to controller 20 and also applies the fifteen direct
    // requests, the last of which binds 114 to 114.
    client.handleAssignmentRequest();
    EXPECT_EQ(client.getControlId(5), 20);
    EXPECT_EQ(client.getControlId(114), 114);

    // Learning another controller rebinds the learnt parameter to it, so 5 moves from 20 to 21.
    client.learn(cc, 21, 0.5f);
    client.handleAssignmentRequest();
    EXPECT_EQ(client.getControlId(5), 21);
    EXPECT_EQ(client.getControlType(5), cc);

    // Already bound to the learnt parameter, or learn mode off: nothing asked.
    client.learn(cc, 21, 0.7f);
    EXPECT_FALSE(current().hasPendingRequests());
    client.setLearnMode(false);
    client.learn(cc, 22, 0.7f);
    EXPECT_FALSE(current().hasPendingRequests());
}

TEST_F(Client, ClearingAnyParameterForgetsTheLearntControl)
{
    client.assign(cc, 7, 3);
    client.setLearntParameter(3);
    EXPECT_EQ(client.getLearntControlId(), 7);
    client.clear(200);
    EXPECT_EQ(client.getLearntControlId(), -1);
    EXPECT_EQ(client.getLearntControlType(), none);
    EXPECT_TRUE(current().isMapped(3));
}

TEST_F(Client, RangeOfAnUnboundParameterIsOnlyPending)
{
    client.setLearntParameter(9);
    // Parameter 9 has no binding yet, so the minimum is only pending. The new binding ignores it
    // and starts at 0.
    client.setMin(0.3f);
    EXPECT_FLOAT_EQ(client.getMin(), 0.3f);
    client.assign(cc, 11, 9);
    EXPECT_FLOAT_EQ(client.getMin(cc, 11, 9), 0.0f) << "a new binding starts at 0..1";
    EXPECT_FLOAT_EQ(client.getMin(), 0.0f);
    client.setMax(0.6f); // now the binding's own
    EXPECT_FLOAT_EQ(current().getMax(cc, 11, 9), 0.6f);
}

TEST_F(Client, AControllerGlidesItsParameterFromZeroAfterALoad)
{
    client.assign(cc, 20, 4);
    // Loading resets the glides, so the target 1.0 reaches parameter 4 first as the fast
    // coefficient, one step up from 0.
    client.load("A");
    client.processControl(cc, 20, 1.0f);
    RecordingHandler handler;
    client.processMapping(&handler);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].first, 4);
    EXPECT_FLOAT_EQ(handler.calls[0].second, ControlSmoothing::sSmoothingCoeffFast);
}

TEST_F(Client, UnknownNamesAndTheEmptyMapMoveNothing)
{
    client.assign(cc, 20, 4);
    // An unknown name leaves the shared empty map current, with id -1, so the earlier binding of A
    // plays no part.
    client.load("Nowhere");
    EXPECT_EQ(current().getId(), -1);
    client.processControl(cc, 20, 1.0f);
    RecordingHandler handler;
    client.processMapping(&handler);
    EXPECT_TRUE(handler.calls.empty());
    client.remove(); // the shared empty map is not stored: nothing happens
    EXPECT_EQ(client.getConfigCount(), 1);
}

TEST_F(Client, RemovingTheDefaultMakesTheNextDefaultCurrent)
{
    // The binding of parameter 1 is made in B, the current map at that point. After A is removed,
    // B's glides are rebuilt.
    client.create("B");
    client.assign(cc, 1, 1);
    client.load("A");
    client.getRepository().setDefault("A");
    client.remove();
    EXPECT_EQ(current().getName(), "B");
    EXPECT_NE(client.getSmoothingState().find(1), nullptr) << "glides rebuilt from B";
}

TEST_F(Client, CreatingAnExistingNameEmptiesItAndBadNamesAreRefused)
{
    client.assign(cc, 1, 1);
    // Creating an existing name replaces its map with an empty one and does not throw.
    client.create("A");
    EXPECT_EQ(current().getEntryCount(), 0);
    EXPECT_THROW(client.create("../x"), ControlMapInvalidName);
    EXPECT_THROW(client.duplicate(""), ControlMapInvalidName);
    EXPECT_THROW(client.duplicate("A"), ControlMapAlreadyExists);
    EXPECT_EQ(current().getName(), "A");
}

TEST_F(Client, AMapRemovedByOneInstanceKeepsPlayingInAnother)
{
    // The second client reads the same stored maps, as its load of "A" shows, but keeps its own
    // reference to the map.
    ControlMapClient other;
    client.assign(cc, 20, 4);
    other.load("A");
    client.remove();
    ASSERT_EQ(other.getCurrentMap()->getName(), "A");
    EXPECT_FALSE(other.currentIsSaveable());
    other.save(); // nothing to update
    other.processControl(cc, 20, 1.0f);
    RecordingHandler handler;
    other.processMapping(&handler);
    EXPECT_EQ(handler.calls.size(), 1u);
}

TEST_F(Client, TheLatestValueOfABusyMomentIsAppliedAtTheNextBlock)
{
    client.assign(cc, 20, 4);
    client.assign(nrpn, 300, 6);
    RecordingHandler handler;
    {
        // While the client lock is held, processMapping skips its work. The values stay queued,
        // and for controller 20 only the latest, 0.9, counts.
        LockHolder editor(gControlMapClientMutex);
        client.processControl(cc, 20, 0.2f);
        client.processControl(nrpn, 300, 0.4f);
        client.processControl(cc, 20, 0.9f);
        client.processMapping(&handler); // skipped: the editor holds the lock
    }
    EXPECT_TRUE(handler.calls.empty());
    {
        LockHolder editor(gControlMapMutex);
        client.processControl(nrpn, 300, 0.5f); // the map is busy: kept too
        client.processMapping(&handler);
    }
    EXPECT_TRUE(handler.calls.empty());
    // With no lock held, the latest values become the glide targets, giving one handler call per
    // parameter.
    client.processMapping(&handler);
    EXPECT_FLOAT_EQ(client.getSmoothingState().find(4)->target, 0.9f);
    EXPECT_FLOAT_EQ(client.getSmoothingState().find(6)->target, 0.5f);
    EXPECT_EQ(handler.calls.size(), 2u);
}

TEST_F(Client, TheAudioPathAllocatesNothing)
{
    client.assign(cc, 20, 4);
    client.setLearntParameter(8);
    client.setLearnMode(true);
    RecordingHandler handler;
    // Reserving here keeps the recording itself from allocating while the count runs.
    handler.calls.reserve(4096);
    dsptest::CompteurAllocations counter;
    // A thousand warm-up blocks alternate the learnt controller between 30 and 31, so any growth
    // on these paths happens before counting starts.
    for (int block = 0; block < 1000; ++block)
    {
        client.learn(cc, 30 + block % 2, 0.5f);
        client.processControl(cc, 20, float(block % 128) / 127.0f);
        client.processMapping(&handler);
    }
    {
        LockHolder editor(gControlMapClientMutex);
        // The count restarts under the lock, so the values queued while mapping is blocked,
        // including a number no binding uses, are measured too.
        counter = dsptest::CompteurAllocations();
        client.processControl(cc, 20, 0.1f);
        client.processControl(nrpn, 16511, 0.1f);
    }
    client.processMapping(&handler);
    EXPECT_EQ(counter.Compte(), 0u);
}
