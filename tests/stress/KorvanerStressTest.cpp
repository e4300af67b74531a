// Every place where the host's threads meet the plug-in, at once: one thread
// renders with MIDI, one automates parameters and cables, one changes the
// sample rate and block size, one loads chunks and presets, one idles the
// editor and polls. Run under ThreadSanitizer (tools/stress.sh) and under
// AddressSanitizer with the suite. Bounded by work: each thread has its count
// of rounds, and all go on until every one has done its count.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresskorvaner
{
namespace
{
// The threads, and the rounds each does at least: a chunk rebuilds the
// engine, a selection loads a preset and a rate runs a block of every
// module, so they are the fewest.
enum Cote : std::size_t
{
    kAudio,
    kAutomatisation,
    kFrequence,
    kChargements,
    kSelections,
    kEditeur
};
constexpr int kNbrRappels = 2000;
constexpr int kNbrAutomatisations = 20000;
constexpr int kNbrFrequences = 4;
constexpr int kNbrChargements = 6;
constexpr int kNbrSelections = 10;
constexpr int kNbrEditions = 1000;
constexpr int kTamponMax = 512;
constexpr VstInt32 kPrive = 0x54627258; // the maker's private request index

struct Banc
{
    CKorvaner k;
    ToursCroises tours{kNbrRappels, kNbrAutomatisations, kNbrFrequences, kNbrChargements, kNbrSelections, kNbrEditions};
    std::atomic<long> rappels{0};   // audio callbacks completed
    std::atomic<long> nonFinis{0};  // NaN or infinite output samples
    std::atomic<bool> finAudio{false};
    std::atomic<bool> programmes{true}; // the audio thread may send more than notes

    Banc()
    {
        k.resume();
        // One cable and the amplifier's level, so the default patch sounds.
        k.setParameter(660, 0.0f);
        k.setParameter(699, 77.0f);
        k.setParameter(6, 0.8f);
        // A control map of its own, so that controllers learn and glide.
        k.ClientControle().create("Stress");
    }

    void Audio(unsigned graine)
    {
        std::mt19937 r(graine);
        std::vector<float> g(kTamponMax), d(kTamponMax);
        std::vector<VstMidiEvent> midi(4);
        std::vector<char> liste(sizeof(VstEvents) + 4 * sizeof(VstEvent*));
        auto* ve = reinterpret_cast<VstEvents*>(liste.data());
        while (!finAudio.load(std::memory_order_acquire))
        {
            tours.Compte(kAudio);
            const int n = 1 + static_cast<int>(r() % kTamponMax);
            ve->numEvents = static_cast<int>(r() % 4);
            for (int i = 0; i < ve->numEvents; ++i)
            {
                VstMidiEvent& m = midi[static_cast<size_t>(i)];
                m = VstMidiEvent{};
                m.type = kVstMidiType;
                m.byteSize = sizeof m;
                m.deltaFrames = static_cast<int>(r() % static_cast<unsigned>(n));
                // Mostly notes; now and then a controller, a bend or a program
                // change. For the final check only notes: a bank select loads
                // a preset, and the wheels write parameters of their own.
                const unsigned choix = r() % (programmes.load(std::memory_order_relaxed) ? 100 : 80);
                m.midiData[0] = choix < 80 ? (r() % 2 ? 0x90 : 0x80) : choix < 90 ? 0xB0 : choix < 98 ? 0xE0 : 0xC0;
                m.midiData[1] = static_cast<unsigned char>(choix < 80 ? 36 + r() % 48 : r() % 128);
                m.midiData[2] = static_cast<unsigned char>(r() % 128);
                ve->events[i] = reinterpret_cast<VstEvent*>(&m);
            }
            k.processEvents(ve);
            float* sorties[2] = {g.data(), d.data()};
            k.processReplacing(nullptr, sorties, n);
            for (int i = 0; i < n; ++i)
                if (!std::isfinite(g[static_cast<size_t>(i)]) || !std::isfinite(d[static_cast<size_t>(i)]))
                    nonFinis.fetch_add(1, std::memory_order_relaxed);
            rappels.fetch_add(1, std::memory_order_release);
        }
    }

    void Automatisation(unsigned graine)
    {
        std::mt19937 r(graine);
        while (tours.Encore(kAutomatisation))
        {
            if (r() % 4 == 0)
            {
                // A cable: a connection index and an output jack, or unplugged.
                const int index = 573 + static_cast<int>(r() % 125);
                k.setParameter(index, static_cast<float>(static_cast<int>(r() % 160) - 1));
            }
            else
                k.setParameter(static_cast<int>(r() % kNbrParametresHote), static_cast<float>(r() % 1001) / 1000.0f);
        }
    }

    void Frequence(unsigned graine)
    {
        std::mt19937 r(graine);
        const float frequences[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f};
        while (tours.Encore(kFrequence))
        {
            k.setSampleRate(frequences[r() % 4]);
            k.setBlockSize(static_cast<VstInt32>(32 + r() % 1024));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }

    void Chargements(unsigned graine)
    {
        std::mt19937 r(graine);
        void* donnees = nullptr;
        const VstInt32 taille = k.getChunk(&donnees, false);
        std::vector<char> chunk(static_cast<const char*>(donnees), static_cast<const char*>(donnees) + taille);
        while (tours.Encore(kChargements))
        {
            const unsigned choix = r() % 3;
            if (choix == 0)
                k.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false);
            else if (choix == 1)
            {
                k.setParameter(698, static_cast<float>(r() % 4) / 4.0f);
                k.ChargePreset();
            }
            else
            {
                // The maker's test software walks the presets and loads one.
                const int id = k.getNextPresetID(1001001 + static_cast<int>(r() % 3));
                k.vendorSpecific(kPrive, id, nullptr, static_cast<float>(TestAPIDispatcher::kOpChargePreset));
            }
            k.getChunk(&donnees, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }

    // A second selecting thread: selections overlap with the loads above,
    // each counted, the first of an overlap pausing.
    void Selections(unsigned graine)
    {
        std::mt19937 r(graine);
        while (tours.Encore(kSelections))
        {
            const long n = static_cast<long>(r() % 6) - 1;
            if (r() % 2)
                k.SetIndiceInstrument(n);
            else
                k.SetIndicePreset(0, 0, n);
        }
    }

    void Editeur(unsigned graine)
    {
        std::mt19937 r(graine);
        long somme = 0;
        while (tours.Encore(kEditeur))
        {
            k.getEditor()->idle();
            somme += k.GetEtatEntreeLeft() + k.GetEtatEntreeRight() + k.GetPulseLfo(0) + k.GetPulseSequencer() +
                     k.GetPulseSuiveur(static_cast<long>(r() % 4)) + k.GetEtatSeq() +
                     k.GetEtatNote(static_cast<long>(r() % 32)) + k.GetEtatMidi();
            somme += static_cast<long>(k.getParameter(static_cast<int>(r() % kNbrParametres)));
            somme += static_cast<long>(std::strlen(k.ParamToValue(static_cast<int>(r() % kNbrParametresHote))));
            // MIDI learn switched on and off for one parameter after another.
            ControlMapClient& client = k.ClientControle();
            client.setLearntParameter(static_cast<int>(r() % kNbrParametresHote));
            client.setLearnMode(r() % 2 != 0);
            // Names for the maker's software, the editor's place, now and
            // then the modulation-wheel rewiring.
            char nom[32];
            somme += k.vendorSpecific(kPrive, static_cast<VstIntPtr>(r() % kNbrParametres), nom, 25.0f);
            k.setViewPosition(static_cast<VstInt32>(r() % 100), 5);
            long x = 0, y = 0;
            k.getViewPosition(x, y);
            if (r() % 200 == 0)
                somme += k.adaptCurrentProgram();
            // Notes from the on-screen keyboard.
            const int touche = 48 + static_cast<int>(r() % 24);
            k.TraitEvenement(touche, r() % 2 ? 90 : 0, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_GE(somme, 0);
    }

    void AttendRappels(long n)
    {
        const long cible = rappels.load(std::memory_order_acquire) + n;
        while (rappels.load(std::memory_order_acquire) < cible)
            std::this_thread::yield();
    }
};
} // namespace

TEST(KorvanerStress, HostThreadsMeetThePlugInSafely)
{
    Banc b;
    std::vector<std::thread> fils;
    fils.emplace_back([&b] { b.Audio(1); });
    fils.emplace_back([&b] { b.Automatisation(2); });
    fils.emplace_back([&b] { b.Frequence(3); });
    fils.emplace_back([&b] { b.Chargements(4); });
    fils.emplace_back([&b] { b.Editeur(5); });
    fils.emplace_back([&b] { b.Selections(6); });

    // Then, with only the audio running (and only notes, since program and
    // bank changes load presets), every automated value reaches the record,
    // and with it the engine, within two callbacks.
    for (size_t i = 1; i < fils.size(); ++i)
        fils[i].join();
    b.programmes.store(false, std::memory_order_release);
    // Controllers learnt above would keep gliding their parameters away from
    // the values set below: the instance leaves its map for the empty one.
    b.k.ClientControle().setLearnMode(false);
    b.k.ClientControle().load(juce::String());
    // A block built before the flag fell may still carry a program change:
    // let it reach the plug-in, then wait for the load it starts and for the
    // MIDI held back behind it (which may hold another program change).
    b.AttendRappels(2);
    while (b.k.ChargementEnCours() || b.k.MidiEnAttente())
        std::this_thread::yield();
    b.AttendRappels(2);
    std::mt19937 r(7);
    for (int essai = 0; essai < 50; ++essai)
    {
        const int index = static_cast<int>(r() % kNbrParametresHote);
        const float valeur = static_cast<float>(r() % 1001) / 1000.0f;
        b.k.setParameter(index, valeur);
        b.AttendRappels(2);
        ASSERT_TRUE(b.k.AttentesAppliquees()) << "index " << index;
        ASSERT_EQ(b.k.getParameter(index), valeur) << "index " << index;
    }
    b.finAudio.store(true, std::memory_order_release);
    fils[0].join();
    EXPECT_EQ(b.k.SelectionsEnCours(), 0);
    EXPECT_GT(b.rappels.load(), 100);
    EXPECT_EQ(b.nonFinis.load(), 0);
}
}  // namespace stresskorvaner
