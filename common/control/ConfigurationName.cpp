#include "ConfigurationName.h"

bool ConfigurationName::IsValid(const juce::String& name)
{
    return StaysInFolder(name) && name.isNotEmpty() && !name.startsWithChar('.') && !name.containsChar('\\')
           && !name.contains("..");
}

bool ConfigurationName::StaysInFolder(const juce::String& name)
{
    // A juce::String ends at its first NUL, so no name holds one.
    return !name.containsChar('/');
}

juce::File ConfigurationName::FileIn(const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile(name + kFileExtension);
}
