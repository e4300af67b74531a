#pragma once
#include <cstdint>
#include <functional>
#include <string>

class CCPFileIO;
class ControlMapClient;
namespace juce
{
class PropertySet;
}

// The text file in which controller assignments were kept before they became
// control maps: one line per parameter, its patch-file name and a controller
// number ("%s %d\n"). It is converted once into a configuration of its own.
class OldMidiTemplate
{
public:
    static constexpr const char* kImportedConfigName = "Imported old-style MIDI template";
    static constexpr const char* kLineFormat = "%s %d\n";
    // Numbers: negative for none, 0..127 a control change, from 128 up an
    // NRPN number plus 128, above this not a controller.
    static constexpr long kHighestNumber = 16511;
    // Names are read into a buffer of this size; the longest patch-file name
    // has 29 characters, so a longer token is no name.
    static constexpr int kNameBufferSize = 32;

    // The patch-file vocabulary, name to index: the input-jack number (0 or
    // more) for a cable input, otherwise negative with the parameter index
    // (-1 for an unknown name) in *index.
    using ParameterLookup = std::function<long(char* name, long* index)>;
    // Index to name; true for an ordinary parameter (not a cable input).
    using ParameterName = std::function<bool(int index, std::string& name)>;
    // Opens the template, or returns null; the caller deletes what it gets.
    using TemplateOpener = std::function<CCPFileIO*()>;

    // The one-time import: does nothing once `importedKey` is true in the
    // preferences; otherwise sets it, and when the template opens, reads it
    // into a new configuration (named `configName`) that becomes the
    // client's current map. When that configuration cannot be made, nothing
    // is imported.
    static void Import(juce::PropertySet& preferences, const char* importedKey, const TemplateOpener& open,
                       ControlMapClient& client, const ParameterLookup& lookup,
                       const char* configName = kImportedConfigName);

    // Writes one line per learnable parameter with a name; 1 when there is no
    // file, otherwise 0.
    static int Write(CCPFileIO* file, const int64_t* controllers, const ParameterName& nameOf);

private:
    static void ReadAssignments(CCPFileIO& file, ControlMapClient& client, const ParameterLookup& lookup);
};
