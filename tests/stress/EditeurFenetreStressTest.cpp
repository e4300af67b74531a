// The editor's window opened, idled and closed again and again on the GUI
// thread while the audio thread plays notes and the host automates, and
// another thread loads chunks: every notification reaches only what the
// editor object keeps for the plug-in's life, never a window being freed.
// Run under ThreadSanitizer by tools/stress.sh and under AddressSanitizer
// with the suite. Bounded in cycles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "GuiUtilities.h"
#include "KorvanerZelk.h"
#include "MessageMidi.h"

namespace
{
constexpr int kCycles = 50;
constexpr int kIdlesParCycle = 2;
constexpr std::int64_t kHeure = 1000;
constexpr int kBloc = 64;
constexpr int kPremiereNote = 36;
constexpr int kNotes = 61;
// A host loads a chunk now and then, not without pause.
constexpr auto kPauseChargement = std::chrono::milliseconds(5);
// Automated parameters: the general volume, the first oscillators' knobs,
// and the first cable inputs.
constexpr int kAutomatises[] = {342, 6, 14, 20, 21, 660, 661};
} // namespace

TEST(EditeurFenetreStress, OpensIdlesAndClosesWhileNotesAutomationAndChunksArrive)
{
    CKorvaner k;
    k.resume();
    ZelkEditor* editeur = k.getEditor();
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    ASSERT_GT(taille, 0);
    const std::vector<char> chunk(static_cast<char*>(donnees), static_cast<char*>(donnees) + taille);

    std::atomic<bool> fin{false};
    std::thread audio([&] {
        std::mt19937 r(1);
        std::vector<float> g(kBloc), d(kBloc);
        float* sorties[2] = {g.data(), d.data()};
        MessageMidi note(0x90, kPremiereNote, 100);
        while (!fin.load(std::memory_order_acquire))
        {
            note.Pose(r() % 2 ? 0x90 : 0x80, static_cast<unsigned char>(kPremiereNote + r() % kNotes), 100);
            k.processEvents(note.Liste());
            k.processReplacing(nullptr, sorties, kBloc);
        }
    });
    std::thread automation([&] {
        std::mt19937 r(2);
        while (!fin.load(std::memory_order_acquire))
        {
            k.setParameter(kAutomatises[r() % std::size(kAutomatises)], static_cast<float>(r() % 100) / 100.0f);
            editeur->sendNoteOff(r() % 8 == 0 ? ZelkEditor::kAllKeys : static_cast<int>(r() % 128));
            editeur->programChanged();
            editeur->MidiChannelChanged(static_cast<long>(r() % 17));
            std::this_thread::yield();
        }
    });
    std::thread chargements([&] {
        std::vector<char> copie = chunk;
        while (!fin.load(std::memory_order_acquire))
        {
            k.setChunk(copie.data(), static_cast<VstInt32>(copie.size()), false);
            std::this_thread::sleep_for(kPauseChargement);
        }
    });

    // The clock stands still: after the first pass every idle falls between
    // two repaints, so the cycles spend their time where the threads meet
    // (notifications handed over, window objects built and freed), not
    // painting.
    setTimeMillisForTests(kHeure);
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        ASSERT_TRUE(editeur->open(nullptr));
        for (int i = 0; i < kIdlesParCycle; ++i)
            editeur->idle();
        editeur->close();
        editeur->idle();
    }
    setTimeMillisForTests(-1);
    fin.store(true, std::memory_order_release);
    audio.join();
    automation.join();
    chargements.join();
    EXPECT_EQ(editeur->getRootFrame(), nullptr);
}
