#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "PresetFolders.h"
#include "PresetTree.h"

// The editor changes the tree while the audio thread, on program changes,
// reads names and counts without ever waiting. Run under ThreadSanitizer.
TEST(PresetTreeStress, TheAudioThreadOnlyTriesTheTreeWhileTheEditorChangesIt)
{
    TempDataRoot root;
    PresetFolders folders(root);
    folders.Bank(0, "A");
    folders.SubBank(0, 0, "S");
    folders.Preset(0, 0, 0, "p");
    PluginSpecific names("Korvane2", "ZELK");
    PresetTree tree(names);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> busy{0};
    std::thread audio([&] {
        while (!done.load())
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
        while (!done.load())
        {
            EXPECT_GE(tree.GetNbrBanque(0), 1);
            std::this_thread::yield();
        }
    });

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    for (int i = 0; i < 40 && std::chrono::steady_clock::now() < end; ++i)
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
    done.store(true);
    audio.join();
    host.join();
    EXPECT_GT(reads.load(), 0);
}
