/*
 * Tests CChunk, which writes and reads one record at a time on a file bound with SetFile: a
 * four-character identifier, a two-byte big-endian length and up to kMaxData bytes of data.
 * WriteRecords writes through a file object that is closed when it returns. OpenForReading binds a
 * chunk to r.dat and hands back the file object, so the file stays open while the chunk reads. The
 * tests cover the byte layout, the length limit on both writing and reading, and the status codes
 * for missing arguments and unopened files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CChunk.h"
#include "CJuceFileIO.h"
#include "PluginSpecific.h"
#include "TempDataRoot.h"

namespace
{
class ChunkTest : public ::testing::Test
{
protected:
    // Writes records through a fresh file object into "r.dat".
    template <typename Fill>
    void WriteRecords(Fill fill)
    {
        CJuceFileIO io(&names);
        ASSERT_EQ(io.Open("r.dat", "wb"), CCPFileIO::kOk);
        CChunk chunk;
        // ASSERT is allowed here because this helper returns void.
        ASSERT_EQ(chunk.SetFile(&io), CChunk::kOk);
        fill(chunk);
        ASSERT_EQ(io.Close(), CCPFileIO::kOk);
    }

    // Uses EXPECT, since gtest's ASSERT cannot be used in a function returning a value.
    std::unique_ptr<CJuceFileIO> OpenForReading(CChunk& chunk)
    {
        auto io = std::make_unique<CJuceFileIO>(&names);
        EXPECT_EQ(io->Open("r.dat", "rb"), CCPFileIO::kOk);
        EXPECT_EQ(chunk.SetFile(io.get()), CChunk::kOk);
        return io;
    }

    TempDataRoot root;
    PluginSpecific names{"Korvane2", "ZELK"};
};
} // namespace

TEST_F(ChunkTest, ARecordIsItsIdentifierBigEndianLengthAndData)
{
    WriteRecords([](CChunk& chunk) {
        chunk.SetID("NBSB");
        chunk.SetDatas("05", 2);
        EXPECT_EQ(chunk.Write(), CChunk::kOk);
    });
    // 8 bytes: "NBSB", a length of 0x00 0x02, then "05".
    EXPECT_EQ(root.ReadFile("r.dat"), std::string("NBSB\x00\x02" "05", 8));

    CChunk chunk;
    auto io = OpenForReading(chunk);
    // A mismatching identifier still reads the record and returns kOk. Only IsIdCorrect reports
    // the difference, and the data "05" still yields 5.
    EXPECT_EQ(chunk.Read("NBPR"), CChunk::kOk);
    EXPECT_FALSE(chunk.IsIdCorrect());
    int value = 0;
    chunk.GetIntValue(&value);
    EXPECT_EQ(value, 5);
    // Past the last record, a read fails.
    EXPECT_EQ(chunk.Read("NBSB"), CChunk::kErrRead);
}

TEST_F(ChunkTest, LengthsFromZeroTo512RoundTripAndLongerAreRefused)
{
    const std::string longest(CChunk::kMaxData, 'x');
    WriteRecords([&](CChunk& chunk) {
        // Five characters are given, but the read for "BANK" matches, so only the first four are
        // kept.
        chunk.SetID("BANK ");
        chunk.SetDatas("", 0);
        EXPECT_EQ(chunk.Write(), CChunk::kOk);
        EXPECT_EQ(chunk.SetDatas(longest.c_str(), CChunk::kMaxData), CChunk::kOk);
        const std::string tooLong(CChunk::kMaxData + 1, 'y');
        // A refused SetDatas leaves the previous 512 bytes in place, and those are what the next
        // Write stores.
        EXPECT_EQ(chunk.SetDatas(tooLong.c_str(), CChunk::kMaxData + 1), CChunk::kErrTooLong);
        EXPECT_EQ(chunk.GetSize(), CChunk::kMaxData);
        EXPECT_EQ(chunk.Write(), CChunk::kOk);
    });
    // Two 6-byte headers plus the data of the longest record.
    EXPECT_EQ(root.ReadFile("r.dat").size(), 6u + 6u + CChunk::kMaxData);

    CChunk chunk;
    auto io = OpenForReading(chunk);
    // One byte more than kMaxData, so the longest text still fits with its terminator.
    char text[CChunk::kMaxData + 1];
    ASSERT_EQ(chunk.Read("BANK"), CChunk::kOk);
    EXPECT_TRUE(chunk.IsIdCorrect());
    chunk.GetStringValue(text);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(chunk.Read("BANK"), CChunk::kOk);
    chunk.GetStringValue(text);
    EXPECT_EQ(std::string(text), longest);
}

TEST_F(ChunkTest, AStoredLengthAbove512IsRefusedWithoutReadingItsData)
{
    // 0x01 0x00 is 256 bytes; 0x02 0x01 is 513, beyond the buffer.
    std::string file = std::string("PARV\x01\x00", 6) + std::string(256, 'a');
    // 0x02 0x01 is 513, so the second record is refused while the first, at 256 bytes, fits.
    file += std::string("PARV\x02\x01", 6) + std::string(513, 'b') + std::string("NEXT\x00\x00", 6);
    root.WriteFile("r.dat", file);
    CChunk chunk;
    auto io = OpenForReading(chunk);
    ASSERT_EQ(chunk.Read("PARV"), CChunk::kOk);
    EXPECT_EQ(chunk.GetSize(), 256);
    EXPECT_EQ(chunk.Read("PARV"), CChunk::kErrRead);
    // The refused read keeps the size of the previous record.
    EXPECT_EQ(chunk.GetSize(), 256);
    // Nothing of the refused data was consumed.
    char next = 0;
    EXPECT_EQ(io->Read(&next, 1, 1), 1);
    EXPECT_EQ(next, 'b');
}

TEST_F(ChunkTest, ArgumentsAndUnboundOrClosedFiles)
{
    // With no file bound, Write and Read report a missing argument, as do null pointers to the
    // setters.
    CChunk chunk;
    EXPECT_EQ(chunk.Write(), CChunk::kErrArgument);
    EXPECT_EQ(chunk.Read("ZELK"), CChunk::kErrArgument);
    EXPECT_EQ(chunk.SetFile(nullptr), CChunk::kErrArgument);
    EXPECT_EQ(chunk.SetID(nullptr), CChunk::kErrArgument);
    EXPECT_EQ(chunk.SetDatas(nullptr, 1), CChunk::kErrArgument);
    CJuceFileIO closed(&names);
    // A file object that was never opened gives kErrNotOpen, after which Write reports kErrWrite.
    EXPECT_EQ(chunk.SetFile(&closed), CChunk::kErrNotOpen);
    EXPECT_EQ(chunk.Write(), CChunk::kErrWrite);
    char id[5];
    // An identifier shorter than four characters; only the two given characters are compared on
    // the way back.
    chunk.SetID("ZE");
    chunk.GetID(id);
    EXPECT_EQ(std::string(id, 2), "ZE");
}
