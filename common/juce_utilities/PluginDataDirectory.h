#pragma once
#include <juce_core/juce_core.h>

// The data folder of a product, created when missing.
class PluginDataDirectory
{
public:
    // The data root for `folder` (the product folder name, resolved as nested
    // folders when it holds separators); creates it with any missing parents.
    // The second and third arguments (product name, registry key) carry no
    // meaning on this platform. When the folder cannot be created the path is
    // returned all the same: the file operations then fail with their codes.
    static juce::String getPath(juce::String folder, juce::String productName = {},
                                juce::String registryKey = {});
};
