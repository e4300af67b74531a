#pragma once
#include <juce_core/juce_core.h>

// A configuration is stored in the file named after it, in the control
// folder. A name typed by the user must therefore stay a plain file name of
// that folder. (A juce::String ends at its first NUL, so none holds one.)
namespace ConfigurationName
{
constexpr const char* kFileExtension = ".xml";

// True for a name the user may give a new configuration: not empty, no path
// separator ('/' or '\'), no "..", and no leading '.' (a hidden file).
bool IsValid(const juce::String& name);

// True when the name's file stays inside the folder. Names read back from
// the folder's own files pass, whatever their form.
bool StaysInFolder(const juce::String& name);

// The configuration's file in the folder.
juce::File FileIn(const juce::File& folder, const juce::String& name);
} // namespace ConfigurationName
