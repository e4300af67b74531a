#include "IAutoloaderSupport.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "BankAutoLoader.h"
#include "PluginSpecific.h"

namespace
{
// Plug-in instances may be built on several host threads at once.
std::mutex sAutoloadMutex;
} // namespace

void IAutoloaderSupport::loadNewBanksIfNeeded(const PluginSpecific& specific)
{
    std::lock_guard<std::mutex> hold(sAutoloadMutex);
    const juce::File folder(juce::String::fromUTF8(getAutoLoadPath().c_str()));
    if (!folder.isDirectory())
        return;
    std::string extension = specific.exportExt;
    if (extension.empty() || extension.front() != '.')
        extension.insert(0, ".");
    const juce::String wanted = juce::String::fromUTF8(extension.c_str());
    std::vector<std::string> files;
    // Hidden files ("._Pads.kpt" left by other systems' copies) are not bank
    // files; the extension matches without regard to case ("Pads.KPT").
    for (const juce::File& file : folder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, false))
        if (file.getFileExtension().equalsIgnoreCase(wanted))
            files.push_back(file.getFullPathName().toStdString());
    // A fixed order decides which of two files holding one bank name wins.
    std::sort(files.begin(), files.end());
    const bool anyNew = std::any_of(files.begin(), files.end(), [&](const std::string& path) {
        return !BankAutoLoader::IsLoaded(*this, &specific, path);
    });
    if (!anyNew)
        return;
    BankAutoLoader loader(this, files, &specific);
    loader.run();
}
