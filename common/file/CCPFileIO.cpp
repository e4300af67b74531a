/*
 * Provides the shared helpers of the file layer, built only on the virtual Read, Write, Open,
 * Close and listing calls. GetFileIO creates a new CJuceFileIO each time it is called. Numbers are
 * stored big-endian, and strings carry a 4-byte length in front of their bytes. The existence
 * probes work through a separate file object, so whatever this one has open is left untouched.
 */
#include "CCPFileIO.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "CJuceFileIO.h"

CCPFileIO::CCPFileIO(const PluginSpecific* names) : specific(names) {}

CCPFileIO* CCPFileIO::GetFileIO(const PluginSpecific* names)
{
    return new CJuceFileIO(names);
}

int CCPFileIO::WriteShort(short value)
{
    const uint16_t bits = uint16_t(value);
    // Most significant byte first: -2 is 0xFFFE and is written as FF then FE.
    const unsigned char bytes[2] = {uint8_t(bits >> 8), uint8_t(bits)};
    return Write(bytes, 1, 2);
}

int CCPFileIO::ReadShort(short& value)
{
    unsigned char bytes[2] = {};
    // Read returns a negative status on a short read, so a partly read value is never stored.
    const int result = Read(bytes, 1, 2);
    if (result < 0)
        return result;
    // (0xFF << 8) | 0xFE gives 0xFFFE, and the uint16_t step keeps it to 16 bits before it becomes
    // the short -2 again.
    value = short(uint16_t((bytes[0] << 8) | bytes[1]));
    return kOk;
}

int CCPFileIO::WriteInt(int value)
{
    const uint32_t bits = uint32_t(value);
    const unsigned char bytes[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8),
                                    uint8_t(bits)};
    return Write(bytes, 1, 4);
}

int CCPFileIO::ReadInt(int& value)
{
    unsigned char bytes[4] = {};
    const int result = Read(bytes, 1, 4);
    if (result < 0)
        return result;
    value = int((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
                | uint32_t(bytes[3]));
    return kOk;
}

int CCPFileIO::WriteString(const std::string& text)
{
    // The length goes first. An empty string is just a zero count, with no second Write.
    const int result = WriteInt(int(text.size()));
    if (result != kOk || text.empty())
        return result;
    return Write(text.data(), 1, int(text.size()));
}

int CCPFileIO::ReadString(std::string& text)
{
    unsigned char bytes[4] = {};
    int result = Read(bytes, 1, 4);
    if (result < 0)
        return result;
    const uint32_t length = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16)
                            | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    // A count above kMaxStoredString (255) is refused before any allocation, so a damaged count
    // such as 0xFFFFFFFF cannot ask for gigabytes.
    if (length > kMaxStoredString)
        return kErrStringTooLong;
    std::string read(length, '\0');
    if (length > 0)
    {
        result = Read(read.data(), 1, int(length));
        if (result < 0)
            return result;
    }
    // The caller's string changes only after every byte has arrived.
    text = read;
    return kOk;
}

bool CCPFileIO::FileExists(const char* relativePath)
{
    // A separate probe object keeps this object's open file undisturbed, and unique_ptr deletes
    // the probe on every return.
    std::unique_ptr<CCPFileIO> probe(GetFileIO(specific));
    const int result = probe->Open(relativePath, "r");
    if (result == kOk)
        probe->Close();
    // Only an open failure counts as absent.
    return result != kErrOpen;
}

bool CCPFileIO::FolderExists(const char* relativeFolder, const char* name)
{
    if (name == nullptr)
        return false;
    std::unique_ptr<CCPFileIO> probe(GetFileIO(specific));
    const int count = probe->GetNbDir(relativeFolder);
    if (count <= 0)
        return false;
    std::unique_ptr<ListName[]> names(new ListName[size_t(count)]);
    const int found = probe->GetDirList(relativeFolder, count, names.get());
    // The listing can report more entries than the count if the folder grew in between. Only the
    // first `count` names were filled in.
    const int listed = found < count ? found : count;
    for (int i = 0; i < listed; ++i)
        if (std::strcmp(names[i], name) == 0)
            return true;
    return false;
}
