#pragma once
#include <cstdint>
#include <string>

// The per-product names and codes that every file object, bank, sub-bank and
// the preset tree are built with: the library takes every product-dependent
// folder name, file name, extension and record identifier from here.
// Copyable: the preset tree keeps its own copy.
class PluginSpecific
{
public:
    PluginSpecific(std::string folderName, std::string firstChunkName);
    PluginSpecific(const PluginSpecific&) = default;
    PluginSpecific& operator=(const PluginSpecific&) = default;
    ~PluginSpecific() = default;

    // Builds a four-character code: the 32-bit value whose bytes, most
    // significant first, are the four characters.
    static constexpr uint32_t FourCharCode(const char (&text)[5])
    {
        return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16)
               | (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
    }

    std::string windowsRegistry;          // read by nothing on this platform
    std::string windowsErrorMessage;      // read by nothing on this platform
    uint32_t macFileCreator = 0;          // four-character code, read by nothing
    uint32_t macFileTypeBank = 0;         // four-character code, read by nothing
    uint32_t macFileTypeSnd = 0;          // read by nothing
    std::string folderName;               // product folder under the maker's folder
    std::string exportExt;                // bank file extension, with its dot
    std::string fileType;                 // dialog description (not shown)
    std::string saveFolder;               // folder of the bank folders
    std::string defaultName;              // read by nothing
    std::string controlMidiFile;          // old MIDI template, root-relative
    std::string controlFolder;            // control-map folder
    std::string separator;                // path separator
    std::string treeFileName;             // tree cache
    std::string sessionFileName;          // clean-quit marker
    std::string runningPrefix;            // session markers
    std::string modifiedPrefix;           // modification markers
    std::string firstChunkName;           // identifier of the first record of every record file
    uint32_t macBaseFolderIdentifier = 0; // four-character code, read by nothing
};
