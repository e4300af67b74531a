/*
 * Finds the product's data folder, either from an environment override or under the common data
 * root, creates it, and returns its full path.
 */
#include "PluginDataDirectory.h"

#include <cstdlib>

#include "DataRoot.h"

juce::String PluginDataDirectory::getPath(juce::String folder, juce::String, juce::String)
{
    juce::File root;
    const char* overridden = std::getenv(DataRoot::kOverrideVariable);
    // An empty override counts as unset. A set override is used as it stands, with no maker or
    // product folder added.
    if (overridden != nullptr && overridden[0] != '\0')
        root = juce::File(juce::String::fromUTF8(overridden));
    else
        root = juce::File(juce::String::fromUTF8(DataRoot::CommonDataFolder().c_str()))
                   .getChildFile(DataRoot::kMakerFolder)
                   .getChildFile(folder);
    root.createDirectory();
    return root.getFullPathName();
}
