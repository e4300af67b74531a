#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LimiteFichier.h"
#include "TempDataRoot.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
constexpr int kNbrReglages = 3;
constexpr int kDernierReglage = 199;

// kNbrReglages threads each set their own key to 0..kDernierReglage, and every
// fiftieth value ask for the file to be written at once; `ecrit` is what that
// write must answer.
void ReglagesCroises(jucePreferencesManagerImplementation& store, bool ecrit)
{
    std::vector<std::thread> setters;
    for (int t = 0; t < kNbrReglages; ++t)
        setters.emplace_back([&store, t, ecrit] {
            for (int i = 0; i <= kDernierReglage; ++i)
            {
                store.setPrefIntValue("key" + juce::String(t), i);
                if (i % 50 == 0)
                    EXPECT_EQ(store.ensureWrittenToFile(), ecrit);
            }
        });
    for (auto& setter : setters)
        setter.join();
}

// Whatever order the keys arrived in, the file holds each last value.
void VerifieDerniersReglages(const TempDataRoot& root)
{
    jucePreferencesManagerImplementation reloaded;
    reloaded.setPreferenceFile(juce::File(root.At("Korvane.prefs")));
    for (int t = 0; t < kNbrReglages; ++t)
        EXPECT_EQ(reloaded.getIntValue("key" + juce::String(t)), kDernierReglage) << t;
}
} // namespace

// The store's writer thread meets the threads that set values (the editor,
// the host). Run under ThreadSanitizer.
TEST(PreferencesStress, ChangesFromSeveralThreadsMeetTheDeferredWriter)
{
    TempDataRoot root;
    {
        jucePreferencesManagerImplementation store;
        store.setPreferenceFile(juce::File(root.At("Korvane.prefs")));
        ReglagesCroises(store, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(jucePreferencesManagerImplementation::kWriteDelayMs + 200));
        EXPECT_GE(store.completedWrites(), 1);
    }
    VerifieDerniersReglages(root);
}

// The same meeting on a full disk: every write fails while the threads set
// values, and once there is room the deferred writer alone stores the last
// value of each, without anyone asking again.
TEST(PreferencesStress, ChangesMadeOnAFullDiskAreWrittenByTheWriterWhenRoomReturns)
{
    using Store = jucePreferencesManagerImplementation;
    // Far beyond the retry delay; reached only when no retry comes.
    constexpr auto kAttenteMax = std::chrono::seconds(30);
    TempDataRoot root;
    {
        Store store;
        store.setPreferenceFile(juce::File(root.At("Korvane.prefs")));
        {
            LimiteFichier plein(1);
            ReglagesCroises(store, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(Store::kWriteDelayMs + 200));
            EXPECT_EQ(store.completedWrites(), 0);
        }
        const auto limite = std::chrono::steady_clock::now() + kAttenteMax;
        while (store.completedWrites() == 0 && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GE(store.completedWrites(), 1);
        VerifieDerniersReglages(root);
    }
}
