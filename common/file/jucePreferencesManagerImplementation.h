#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <juce_events/juce_events.h>

#include "CSingleton.h"

// The process's store of user settings: key:value lines in one text file
// under the data root, keys without regard to case. A change is written
// 300 ms after the last one of a burst, and whatever is pending is written
// when the store is deleted or the process ends.
//
// A plug-in on Linux may run without a JUCE message loop, so the deferred
// write runs on a small thread of the store rather than on a JUCE timer.
class jucePreferencesManagerImplementation : public juce::PropertySet, public juce::ChangeBroadcaster
{
public:
    static constexpr int kWriteDelayMs = 300;
    static constexpr int kWriteBufferSize = 32768;
    // After a failed write (a full disk) the pending changes are tried again
    // this long after.
    static constexpr int kRetryDelayMs = 1000;
    static constexpr const char* kSaveFailedLog = "Cannot save preferences file";

    jucePreferencesManagerImplementation();
    ~jucePreferencesManagerImplementation() override;

    // The process's store is left as it is when the process ends: the exit
    // handler has written what was pending, and its writer thread is not
    // joined from static destruction.
    using ProcessStore = Tobrisk::CSingleton<jucePreferencesManagerImplementation, Tobrisk::SingletonEnd::Never>;

    // The store of the process, created (without a file) by its first user.
    // The first creation also arranges for pending changes to be written
    // when the process ends.
    static jucePreferencesManagerImplementation& instance();
    // Deletes the process's store, writing what is pending.
    static void deleteInstance();

    // Binds the store to the file, creating it when missing, and loads its
    // lines; loading is not a change and schedules no write.
    void setPreferenceFile(juce::File file);

    // The key's value; a missing key is first stored with the default.
    juce::String getPrefValue(const juce::String& key, const juce::String& defaultValue);
    // The key's value, or an empty text when it is missing.
    juce::String getPrefValueIfExists(const juce::String& key, const juce::String& defaultValue);
    void setPrefValue(const juce::String& key, const juce::String& value);
    void setPrefIntValue(const juce::String& key, int value);
    int getPrefIntValue(const juce::String& key, int defaultValue);

    // Writes pending changes now; true when nothing was pending or the write
    // succeeded. Changes a failed write could not store stay pending.
    bool ensureWrittenToFile();

    // Completed file writes since construction, for tests of the merging.
    int completedWrites() const;

protected:
    void propertyChanged() override;

private:
    using Clock = std::chrono::steady_clock;

    bool writeNow();
    void deferredWriter();

    juce::File preferenceFile;
    int writeDelayMs = kWriteDelayMs;
    bool needsWriting = false; // guarded by `pending`

    mutable std::mutex pending;
    std::condition_variable wake;
    Clock::time_point writeAt{};
    bool stopping = false;
    int writes = 0;
    std::thread writer;
};

// Stores the value in the process's store, creating the store when needed.
void setPrefValue(const juce::String& key, const juce::String& value);
