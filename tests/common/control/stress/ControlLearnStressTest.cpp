// Where the audio thread meets the editor in the control maps: the learn
// ring, and the client's locks around learning, controller values and
// glides. Built a second time with ThreadSanitizer; bounded in iterations.
#include <atomic>
#include <chrono>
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
constexpr int kRequests = 20000;
constexpr auto kTimeLimit = std::chrono::seconds(5);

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
    std::thread audio(
        [&ring]
        {
            for (int i = 0; i < kRequests;)
                if (ring.push({cc, i, i % 412, float(i)}))
                    ++i;
                else
                    std::this_thread::yield();
        });
    int expected = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (expected < kRequests && std::chrono::steady_clock::now() < deadline)
    {
        ControlMap::AssignmentRequest request;
        if (!ring.pop(request))
        {
            std::this_thread::yield();
            continue;
        }
        // Every field of one request, never a mix of two.
        ASSERT_EQ(request.control, expected);
        ASSERT_EQ(request.parameter, expected % 412);
        ASSERT_EQ(request.value, float(expected));
        ++expected;
    }
    audio.join();
    EXPECT_EQ(expected, kRequests);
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int idle = 0; idle < 3000 && std::chrono::steady_clock::now() < deadline; ++idle)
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
                for (int i = 0; i < 200; ++i)
                {
                    ControlMapClient client;
                    client.getRepository().getEmptyMap();
                }
            });
    for (std::thread& host : hosts)
        host.join();
    EXPECT_FALSE(ControlMapClient::Repository::exists());
}
