// MIDI held back by preset loads, under ThreadSanitizer (tools/stress.sh):
// the audio thread sends program changes (each wakes the loader through its
// semaphore) among bends and notes, while the host's thread restores chunks
// and selects presets. The last bend sent reaches the parameter in the end.
// Bounded by work: both threads go on until each has done its count.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresschargementmidi
{
namespace
{
// The threads, and the rounds each does at least: a restore rebuilds the
// engine, so the host's are the fewest.
enum Cote : std::size_t
{
    kAudio,
    kHote
};
constexpr int kNbrRappels = 1500;
constexpr int kNbrChargements = 10;
constexpr int kTampon = 128;
constexpr int kIndexBend = 243;
constexpr float kPasBend = 16384.0f;
constexpr auto kPas = std::chrono::microseconds(300);

struct Evenements
{
    std::vector<VstMidiEvent> midi;
    std::vector<char> liste;

    VstEvents* Liste(const std::vector<std::array<unsigned char, 3>>& octets)
    {
        midi.assign(octets.size(), VstMidiEvent{});
        liste.assign(sizeof(VstEvents) + octets.size() * sizeof(VstEvent*), 0);
        auto* ve = reinterpret_cast<VstEvents*>(liste.data());
        ve->numEvents = static_cast<int>(octets.size());
        for (size_t i = 0; i < octets.size(); ++i)
        {
            midi[i].type = kVstMidiType;
            midi[i].byteSize = sizeof(VstMidiEvent);
            for (size_t o = 0; o < 3; ++o)
                midi[i].midiData[o] = static_cast<char>(octets[i][o]);
            ve->events[i] = reinterpret_cast<VstEvent*>(&midi[i]);
        }
        return ve;
    }
};
} // namespace

TEST(ChargementMidiStress, MidiHeldBackByLoadsAllArrives)
{
    CKorvaner k;
    k.resume();
    ToursCroises tours{kNbrRappels, kNbrChargements};
    std::atomic<bool> fin{false}; // the host's thread has stopped
    std::atomic<long> rappels{0};
    std::atomic<int> dernierBend{8192};
    std::atomic<bool> finAudio{false};

    std::thread audio([&] {
        std::mt19937 r(46);
        Evenements e;
        std::vector<float> g(kTampon), d(kTampon);
        float* sorties[2] = {g.data(), d.data()};
        while (!finAudio.load(std::memory_order_acquire))
        {
            tours.Compte(kAudio);
            std::vector<std::array<unsigned char, 3>> octets;
            if (!fin.load(std::memory_order_acquire) && r() % 8 == 0)
                octets.push_back({0xC0, static_cast<unsigned char>(r() % 4), 0});
            const int bend = static_cast<int>(r() % 16384);
            octets.push_back({0x90, static_cast<unsigned char>(40 + r() % 40), 90});
            octets.push_back({0xE0, static_cast<unsigned char>(bend % 128), static_cast<unsigned char>(bend / 128)});
            octets.push_back({0x80, static_cast<unsigned char>(40 + r() % 40), 0});
            k.processEvents(e.Liste(octets));
            dernierBend.store(bend, std::memory_order_release);
            k.processReplacing(nullptr, sorties, kTampon);
            rappels.fetch_add(1, std::memory_order_release);
            // Closer to a real audio thread's pace: a block's worth of events
            // per few hundred microseconds, not millions a second.
            std::this_thread::sleep_for(kPas);
        }
    });
    std::thread hote([&] {
        std::mt19937 r(47);
        void* donnees = nullptr;
        const VstInt32 taille = k.getChunk(&donnees, false);
        std::vector<char> chunk(static_cast<char*>(donnees), static_cast<char*>(donnees) + taille);
        while (tours.Encore(kHote))
        {
            if (r() % 2)
                k.setChunk(chunk.data(), taille, false);
            else
                k.SetIndiceInstrument(static_cast<long>(r() % 3));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    hote.join();
    fin.store(true, std::memory_order_release);
    auto attendRappels = [&rappels](long n) {
        const long cible = rappels.load(std::memory_order_acquire) + n;
        while (rappels.load(std::memory_order_acquire) < cible)
            std::this_thread::yield();
    };
    // A block begun before the flag fell may still send a program change;
    // then the last load ends, and what waited for it plays.
    attendRappels(2);
    while (k.ChargementEnCours() || k.MidiEnAttente())
        std::this_thread::yield();
    attendRappels(2);
    finAudio.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(k.getParameter(kIndexBend), static_cast<float>(dernierBend.load()) / kPasBend);
    EXPECT_GT(rappels.load(), 100);
}
}  // namespace stresschargementmidi
