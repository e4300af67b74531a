#include "jucePreferencesManagerImplementation.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "RemplacementDurable.h"
#include "Utf8Strict.h"

namespace
{
void WritePendingAtExit()
{
    using Store = jucePreferencesManagerImplementation::ProcessStore;
    if (Store::Exists())
        Store::getInstance()->ensureWrittenToFile();
}
} // namespace

jucePreferencesManagerImplementation::jucePreferencesManagerImplementation()
    : juce::PropertySet(true), writer([this] { deferredWriter(); })
{
}

jucePreferencesManagerImplementation::~jucePreferencesManagerImplementation()
{
    {
        std::lock_guard<std::mutex> hold(pending);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
    if (!ensureWrittenToFile())
        juce::Logger::writeToLog(kSaveFailedLog);
}

jucePreferencesManagerImplementation& jucePreferencesManagerImplementation::instance()
{
    static const bool registered = std::atexit(WritePendingAtExit) == 0;
    (void)registered;
    return *ProcessStore::getInstance();
}

void jucePreferencesManagerImplementation::deleteInstance()
{
    ProcessStore::Destroy();
}

namespace
{
// A line as text. The store writes UTF-8; a line that is not (a file edited
// or copied by hand) is taken byte for byte as Latin-1, so that its colon
// stays where the bytes have it and every save writes the same line.
juce::String LineText(const char* bytes, size_t length)
{
    if (IsStrictUtf8(std::string_view(bytes, length)))
        return juce::String::fromUTF8(bytes, int(length));
    juce::String text;
    text.preallocateBytes(length * 2);
    for (size_t i = 0; i < length; ++i)
        text += juce::juce_wchar(static_cast<unsigned char>(bytes[i]));
    return text;
}
} // namespace

void jucePreferencesManagerImplementation::setPreferenceFile(juce::File file)
{
    // Each new instance binds the store again while the deferred writer may
    // be writing to the file it names.
    const juce::ScopedLock hold(getLock());
    // Changes still waiting for the deferred writer go to the file bound so
    // far first: reading the file back would otherwise undo them.
    if (preferenceFile != juce::File() && !ensureWrittenToFile())
        juce::Logger::writeToLog(kSaveFailedLog);
    preferenceFile = file;
    if (!file.existsAsFile())
        file.create();
    juce::MemoryBlock content;
    if (!file.loadFileAsData(content))
        return;
    juce::StringPairArray& pairs = getAllProperties();
    const char* bytes = static_cast<const char*>(content.getData());
    const size_t length = content.getSize();
    size_t start = 0;
    while (start < length)
    {
        size_t end = start;
        while (end < length && bytes[end] != '\n' && bytes[end] != '\r' && bytes[end] != '\0')
            ++end;
        const juce::String line = LineText(bytes + start, end - start);
        const int colon = line.indexOfChar(':');
        // A line needs a key before its colon; anything else is not a setting.
        if (colon > 0)
            pairs.set(line.substring(0, colon), line.substring(colon + 1));
        start = end + 1;
        if (end < length && bytes[end] == '\r' && start < length && bytes[start] == '\n')
            ++start;
    }
}

juce::String jucePreferencesManagerImplementation::getPrefValue(const juce::String& key,
                                                                const juce::String& defaultValue)
{
    const juce::ScopedLock hold(getLock());
    if (!containsKey(key))
        setValue(key, defaultValue);
    return getValue(key);
}

juce::String jucePreferencesManagerImplementation::getPrefValueIfExists(const juce::String& key,
                                                                        const juce::String&)
{
    const juce::ScopedLock hold(getLock());
    return containsKey(key) ? getValue(key) : juce::String();
}

void jucePreferencesManagerImplementation::setPrefValue(const juce::String& key, const juce::String& value)
{
    setValue(key, value);
}

void jucePreferencesManagerImplementation::setPrefIntValue(const juce::String& key, int value)
{
    setValue(key, juce::String(value));
}

int jucePreferencesManagerImplementation::getPrefIntValue(const juce::String& key, int defaultValue)
{
    return std::atoi(getPrefValue(key, juce::String(defaultValue)).toRawUTF8());
}

void jucePreferencesManagerImplementation::propertyChanged()
{
    sendChangeMessage();
    {
        std::lock_guard<std::mutex> hold(pending);
        needsWriting = true;
        // Every change restarts the countdown: a burst is written once.
        writeAt = Clock::now() + std::chrono::milliseconds(writeDelayMs);
    }
    wake.notify_all();
}

void jucePreferencesManagerImplementation::deferredWriter()
{
    std::unique_lock<std::mutex> hold(pending);
    while (!stopping)
    {
        if (!needsWriting)
            wake.wait(hold);
        else if (Clock::now() < writeAt)
            wake.wait_until(hold, writeAt);
        else
        {
            // The write takes the property set's lock, which a change holds
            // while it takes `pending`: release ours first.
            hold.unlock();
            if (!ensureWrittenToFile())
                juce::Logger::writeToLog(kSaveFailedLog);
            hold.lock();
        }
    }
}

bool jucePreferencesManagerImplementation::ensureWrittenToFile()
{
    const juce::ScopedLock hold(getLock());
    {
        std::lock_guard<std::mutex> flags(pending);
        if (!needsWriting)
            return true;
        needsWriting = false;
    }
    if (writeNow())
        return true;
    // The changes are still only in memory (a full disk): they stay pending,
    // and the deferred writer tries again a while later, so that they reach
    // the file once there is room. A store without a file has nowhere to
    // write them.
    if (preferenceFile == juce::File())
        return false;
    {
        std::lock_guard<std::mutex> flags(pending);
        needsWriting = true;
        writeAt = Clock::now() + std::chrono::milliseconds(kRetryDelayMs);
    }
    wake.notify_all();
    return false;
}

bool jucePreferencesManagerImplementation::writeNow()
{
    if (preferenceFile == juce::File())
        return false;
    // The whole text is made first and written in one checked step: a
    // stream's flush can lose the end of a short write without a word.
    juce::MemoryOutputStream text(kWriteBufferSize);
    const juce::StringPairArray& pairs = getAllProperties();
    for (int i = 0; i < pairs.size(); ++i)
        text << pairs.getAllKeys()[i] << ":" << pairs.getAllValues()[i] << "\n";
    // The new file replaces the old in one step: there is never a moment
    // without a preferences file, nor one with half of it.
    if (!RemplacementDurable::Ecrit(preferenceFile.getFullPathName().toStdString(), text.getData(),
                                    text.getDataSize()))
        return false;
    std::lock_guard<std::mutex> flags(pending);
    ++writes;
    return true;
}

int jucePreferencesManagerImplementation::completedWrites() const
{
    std::lock_guard<std::mutex> hold(pending);
    return writes;
}

void setPrefValue(const juce::String& key, const juce::String& value)
{
    jucePreferencesManagerImplementation::instance().setPrefValue(key, value);
}
