#pragma once
#include <cstddef>
#include <cstdint>

class CCPFileIO;

// One tagged record of the tree cache and the bank files, on disk:
//   offset 0, 4 bytes: identifier, four ASCII characters, not terminated
//   offset 4, 2 bytes: data length n, unsigned, most significant byte first
//   offset 6, n bytes: data, n from 0 to kMaxData
// Records follow one another with nothing between them.
class CChunk
{
public:
    static constexpr int kMaxData = 512;
    static constexpr int kIdSize = 4;
    static constexpr int kLengthSize = 2;

    // Status codes of the record layer.
    static constexpr int kOk = 0;
    static constexpr int kErrArgument = -1; // no file bound, or a null argument
    static constexpr int kErrRead = -2;     // read failed, end of data, or a stored length above kMaxData
    static constexpr int kErrWrite = -3;
    static constexpr int kErrTooLong = -6;  // data above kMaxData
    static constexpr int kErrNotOpen = -8;

    CChunk();
    ~CChunk() = default;
    CChunk(const CChunk&) = delete;
    CChunk& operator=(const CChunk&) = delete;

    int SetFile(CCPFileIO* file);
    int SetID(const char* identifier);
    int SetDatas(const char* data, unsigned short length);
    int Write();
    int Read(const char* expectedId);
    bool IsIdCorrect() const { return idCorrect; }
    // Copies the data and a terminator: `destination` holds GetSize() + 1 bytes.
    int GetStringValue(char* destination) const;
    int GetIntValue(int* value) const;
    int GetLongValue(long* value) const;
    int GetFloatValue(float* value) const;
    int GetShortValue(unsigned short* value) const;
    int GetID(char* destination) const;
    int GetSize() const { return size; }
    void Flush();
    int ToString(char*) { return kOk; }
    int CleanDatas(char* text);

private:
    char id[kIdSize] = {};
    uint16_t size = 0;
    unsigned char headerBuffer[kMaxData] = {};
    CCPFileIO* file = nullptr;
    bool idCorrect = false;
    // One byte more than the largest record, for the terminator that the
    // number conversions put after the data.
    char datas[kMaxData + 1] = {};
};
