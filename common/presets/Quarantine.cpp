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

namespace
{
// Whether a preset folder lies somewhere below the folder: a preset's files
// one level down or deeper (the folder's own files make it a preset, not a
// holder of presets).
bool HoldsPresets(const juce::File& folder)
{
    for (const juce::String name : {CCPFileIO::PARAMETERS_NAME, CCPFileIO::INSTRUMENT_NAME})
        for (const juce::File& found :
             folder.findChildFiles(juce::File::findFiles, true, name, juce::File::FollowSymlinks::no))
            if (found.getParentDirectory() != folder)
                return true;
    return false;
}
} // namespace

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
    if (folder.isDirectory() && HoldsPresets(folder))
        return CCPFileIO::kErrFailed;
    return MoveAside(names, relativeFolder);
}
