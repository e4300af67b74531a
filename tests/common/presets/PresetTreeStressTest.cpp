#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "PresetFolders.h"
#include "PresetTree.h"
#include "ToursCroises.h"

// The editor changes the tree while the audio thread, on program changes,
// reads names and counts without ever waiting. Run under ThreadSanitizer.
// Bounded by work: each thread goes on until all have done their counts.
namespace
{
// The threads, and the rounds each does at least: an editor's change syncs
// its files to disk, so its are the fewest.
enum Cote : std::size_t
{
    kEditeur,
    kAudio,
    kHote
};
constexpr int kNbrChangements = 40;
constexpr int kNbrEssais = 1000;
constexpr int kNbrLectures = 400;
} // namespace

TEST(PresetTreeStress, TheAudioThreadOnlyTriesTheTreeWhileTheEditorChangesIt)
{
    TempDataRoot root;
    PresetFolders folders(root);
    folders.Bank(0, "A");
    folders.SubBank(0, 0, "S");
    folders.Preset(0, 0, 0, "p");
    PluginSpecific names("Korvane2", "ZELK");
    PresetTree tree(names);

    ToursCroises tours{kNbrChangements, kNbrEssais, kNbrLectures};
    std::atomic<int> reads{0};
    std::atomic<int> busy{0};
    std::thread audio([&] {
        while (tours.Encore(kAudio))
        {
            auto guard = tree.TryLock();
            if (!guard.owns_lock())
            {
                busy.fetch_add(1);
                std::this_thread::yield();
                continue;
            }
            const int banks = tree.GetNbrFichiers();
            for (int b = 0; b < banks; ++b)
                for (int s = 0; s < tree.GetNbrBanque(b); ++s)
                    for (int p = 0; p < tree.GetNbrInstrument(b, s); ++p)
                    {
                        EXPECT_NE(tree.lectureNomInstrument(b, s, p), "Error");
                    }
            reads.fetch_add(1);
        }
    });
    std::thread host([&] {
        while (tours.Encore(kHote))
        {
            EXPECT_GE(tree.GetNbrBanque(0), 1);
            std::this_thread::yield();
        }
    });

    for (int i = 0; tours.Encore(kEditeur); ++i)
    {
        std::string preset = "n" + std::to_string(i);
        EXPECT_EQ(tree.CreerRepertoireInstrument(preset, 0, 0), 0);
        EXPECT_EQ(tree.EcritureNomInstrument("m" + std::to_string(i), 0, 0, 0), 0);
        if (i % 3 == 2)
        {
            EXPECT_EQ(tree.SuprimeRepertoireInstrument(0, 0, 1), 0);
        }
        // Each change syncs its files to disk under the tree's lock; an
        // editor's changes come a click apart, and the audio thread's tries
        // land between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.join();
    host.join();
    EXPECT_GT(reads.load(), 0);
}
