// Where the audio thread meets the editor in the control maps: the learn
// ring, and the client's locks around learning, controller values and
// glides. Built a second time with ThreadSanitizer; bounded in iterations,
// never in time.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CircularFifo.h"
#include "ControlMap.h"
#include "ControlMapClient.h"
#include "ControlMapHandler.h"
#include "TempDataRoot.h"

namespace
{
// Bounded by work, never by time: a loaded machine takes longer, and checks
// exactly as much.
constexpr int kRequests = 20000;
constexpr int kEditorRounds = 3000;
constexpr int kInstanceRounds = 200;

struct CountingHandler : ControlMapHandler
{
    void handleControl(int, float value) override
    {
        ++calls;
        last = value;
    }
    long calls = 0;
    float last = 0.0f;
};
} // namespace

TEST(ControlLearnStress, RingHandsEveryRequestOverWholeAndInOrder)
{
    CircularFifo<ControlMap::AssignmentRequest, ControlMap::kAssignmentRingSize> ring;
    // Set when a broken request ends the reading, so the producer does not
    // wait forever on a full ring.
    std::atomic<bool> abandoned{false};
    std::thread audio(
        [&]
        {
            for (int i = 0; i < kRequests && !abandoned;)
                if (ring.push({cc, i, i % 412, float(i)}))
                    ++i;
                else
                    std::this_thread::yield();
        });
    int received = 0;
    bool whole = true;
    while (received < kRequests)
    {
        ControlMap::AssignmentRequest request;
        if (!ring.pop(request))
        {
            std::this_thread::yield();
            continue;
        }
        // Every field of one request, never a mix of two.
        whole = request.control == received && request.parameter == received % 412
                && request.value == float(received);
        if (!whole)
            break;
        ++received;
    }
    abandoned = true;
    audio.join();
    EXPECT_TRUE(whole) << "request " << received << " came broken or out of order";
    EXPECT_EQ(received, kRequests);
}

TEST(ControlLearnStress, AudioAndEditorThreadsShareAClient)
{
    TempDataRoot root;
    root.MakeFolder("control");
    ControlMapClient client;
    client.getRepository().init(juce::File(root.At("control")));
    client.create("Stress");
    client.setLearnMode(true);
    std::atomic<bool> stop{false};

    // The audio thread: controller messages, learning, one glide step per block.
    CountingHandler handler;
    std::thread audio(
        [&]
        {
            for (int block = 0; block < 200000 && !stop; ++block)
            {
                const int control = 1 + block % 40;
                client.learn(cc, control, float(block % 128) / 127.0f);
                client.processControl(cc, control, float(block % 128) / 127.0f);
                client.processControl(nrpn, 128 + control, 0.5f);
                client.processMapping(&handler);
            }
        });

    // The editor: selects parameters to learn, drains requests, edits.
    for (int idle = 0; idle < kEditorRounds; ++idle)
    {
        client.setLearntParameter(idle % 64);
        client.handleAssignmentRequest();
        client.assign(cc, 50 + idle % 10, 100 + idle % 20);
        client.setMin(0.1f);
        client.clear(100 + (idle + 5) % 20);
        if (idle % 100 == 0)
            client.load("Stress");
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    client.handleAssignmentRequest();
    EXPECT_GT(client.getCurrentMap()->getEntryCount(), 0);
}

// The last release of the repository races the first reference of a new
// instance: neither may reach a repository being destroyed.
TEST(ControlLearnStress, InstancesComeAndGoOnTwoThreads)
{
    std::vector<std::thread> hosts;
    for (int t = 0; t < 2; ++t)
        hosts.emplace_back(
            []
            {
                for (int i = 0; i < kInstanceRounds; ++i)
                {
                    ControlMapClient client;
                    client.getRepository().getEmptyMap();
                }
            });
    for (std::thread& host : hosts)
        host.join();
    EXPECT_FALSE(ControlMapClient::Repository::Exists());
}
