/*
 * Reads and writes one tagged record at a time on a bound file. SetFile binds the file, SetID and
 * SetDatas fill the record, and Write sends out the identifier, the big-endian length and the
 * data. Read fills the same fields from the file, and the Get methods then convert the data held.
 * One CChunk is reused record after record, so each Read or SetDatas replaces the previous size
 * and data. A wrong identifier does not make Read fail; it only clears the flag that IsIdCorrect
 * reports, so callers check both the status and that flag.
 */
#include "CChunk.h"

#include <cstdio>
#include <cstring>

#include "CCPFileIO.h"

static_assert(CChunk::kMaxData <= 0xFFFF, "the data length is stored in 16 bits");
static_assert(CChunk::kIdSize + CChunk::kLengthSize <= CChunk::kMaxData,
              "the header is assembled in the 512-byte header buffer");

CChunk::CChunk() = default;

int CChunk::SetFile(CCPFileIO* bound)
{
    if (bound == nullptr)
        return kErrArgument;
    file = bound;
    // The file stays bound even when it is not open; kErrNotOpen only reports that state to the
    // caller.
    return file->GetStatus() != CCPFileIO::kStatusOpen ? kErrNotOpen : kOk;
}

int CChunk::SetID(const char* identifier)
{
    if (identifier == nullptr)
        return kErrArgument;
    // A shorter text fills the rest with zero bytes rather than reading past it.
    std::memset(id, 0, sizeof id);
    for (int i = 0; i < kIdSize && identifier[i] != '\0'; ++i)
        id[i] = identifier[i];
    return kOk;
}

int CChunk::SetDatas(const char* data, unsigned short length)
{
    if (data == nullptr)
        return kErrArgument;
    if (length > kMaxData)
        return kErrTooLong;
    size = length;
    std::memcpy(datas, data, length);
    return kOk;
}

int CChunk::Write()
{
    if (file == nullptr)
        return kErrArgument;
    // The header buffer serves both parts of the header, so the identifier must be written before
    // its bytes are overwritten by the length.
    std::memcpy(headerBuffer, id, kIdSize);
    if (file->Write(headerBuffer, kIdSize, 1) != 0)
        return kErrWrite;
    // Most significant byte first: a size of 300 is written as the bytes 0x01 and 0x2C.
    headerBuffer[0] = static_cast<unsigned char>(size >> 8);
    headerBuffer[1] = static_cast<unsigned char>(size & 0xFF);
    if (file->Write(headerBuffer, kLengthSize, 1) != 0)
        return kErrWrite;
    if (file->Write(datas, size, 1) != 0)
        return kErrWrite;
    return kOk;
}

int CChunk::Read(const char* expectedId)
{
    if (file == nullptr || expectedId == nullptr)
        return kErrArgument;
    if (file->Read(headerBuffer, kIdSize, 1) <= 0)
        return kErrRead;
    idCorrect = true;
    for (int i = 0; i < kIdSize; ++i)
    {
        // An expected identifier shorter than four characters never matches, because its
        // terminator is compared as a mismatch.
        if (expectedId[i] == '\0' || headerBuffer[i] != static_cast<unsigned char>(expectedId[i]))
        {
            idCorrect = false;
            break;
        }
    }
    if (file->Read(headerBuffer, kLengthSize, 1) <= 0)
        return kErrRead;
    // The two length bytes are read back most significant first, the inverse of Write, so 0x01
    // 0x2C gives 300.
    const unsigned stored = (unsigned(headerBuffer[0]) << 8) | unsigned(headerBuffer[1]);
    // Files written by this system never exceed the buffer; a longer stored
    // length is a damaged or hostile file, refused before reading its data.
    if (stored > unsigned(kMaxData))
        return kErrRead;
    size = uint16_t(stored);
    if (file->Read(datas, size, 1) <= 0)
        return kErrRead;
    return kOk;
}

int CChunk::GetStringValue(char* destination) const
{
    if (destination == nullptr)
        return kErrArgument;
    // The data holds no terminator, so one is added at position size; the destination needs
    // GetSize() + 1 bytes, at most kMaxData + 1.
    std::memcpy(destination, datas, size);
    destination[size] = '\0';
    return kOk;
}

int CChunk::GetIntValue(int* value) const
{
    if (value == nullptr)
        return kErrArgument;
    char text[kMaxData + 1];
    GetStringValue(text);
    // When the text does not start with a number, sscanf assigns nothing and the caller's value is
    // left as it was; kOk is returned either way.
    std::sscanf(text, "%d", value);
    return kOk;
}

int CChunk::GetLongValue(long* value) const
{
    if (value == nullptr)
        return kErrArgument;
    char text[kMaxData + 1];
    GetStringValue(text);
    unsigned long read = 0;
    // The text is parsed as unsigned and cast to long; without a number the caller's value stays
    // unchanged.
    if (std::sscanf(text, "%lu", &read) == 1)
        *value = long(read);
    return kOk;
}

int CChunk::GetFloatValue(float* value) const
{
    if (value == nullptr)
        return kErrArgument;
    char text[kMaxData + 1];
    GetStringValue(text);
    std::sscanf(text, "%f", value);
    return kOk;
}

int CChunk::GetShortValue(unsigned short* value) const
{
    if (value == nullptr)
        return kErrArgument;
    *value = static_cast<unsigned short>((static_cast<unsigned char>(datas[0]) << 8)
                                         | static_cast<unsigned char>(datas[1]));
    return kOk;
}

int CChunk::GetID(char* destination) const
{
    if (destination == nullptr)
        return kErrArgument;
    std::memcpy(destination, id, kIdSize);
    destination[kIdSize] = '\0';
    return kOk;
}

void CChunk::Flush()
{
    if (file != nullptr)
        file->Flush();
}

int CChunk::CleanDatas(char* text)
{
    if (text == nullptr)
        return kErrArgument;
    for (int index = 0; index < size;)
    {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        if (byte >= 32 && byte <= 122)
            index += 1;
        else
        {
            --size;
            index += 2;
        }
    }
    return kOk;
}
