#include "Quarantine.h"

#include <memory>

#include <juce_core/juce_core.h>

#include "CCPFileIO.h"
#include "CJuceFileIO.h"

int Quarantine::MoveAside(const PluginSpecific* names, const std::string& relativePath)
{
    CJuceFileIO io(names);
    juce::File root;
    io.GetAbsolutePath(root);
    const juce::File entry = root.getChildFile(juce::String::fromUTF8(relativePath.c_str()));
    if (!entry.exists())
        return CCPFileIO::kOk;
    const juce::File folder = root.getChildFile(kFolder);
    if (!folder.createDirectory().wasOk())
        return CCPFileIO::kErrFailed;
    // The path tells where it came from: "save/P0/B3" becomes "save_P0_B3".
    const juce::String flat = juce::String::fromUTF8(relativePath.c_str()).replaceCharacter('/', '_');
    const juce::File target = folder.getChildFile(flat).getNonexistentSibling(false);
    return entry.moveFileTo(target) ? CCPFileIO::kOk : CCPFileIO::kErrFailed;
}

int Quarantine::ClearPlaceFor(const PluginSpecific* names, const std::string& relativeFolder)
{
    CJuceFileIO io(names);
    juce::File root;
    io.GetAbsolutePath(root);
    const juce::File folder = root.getChildFile(juce::String::fromUTF8(relativeFolder.c_str()));
    if (!folder.exists())
        return CCPFileIO::kOk;
    if (folder.isDirectory() && folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 0)
        return CCPFileIO::kOk;
    return MoveAside(names, relativeFolder);
}
