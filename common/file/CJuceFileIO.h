#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "CCPFileIO.h"

namespace juce
{
class File;
class InputStream;
} // namespace juce

// The file object of this platform: reads through a buffered JUCE input
// stream, lists folders with JUCE, and writes through a temporary sibling that
// replaces the target only once every byte is written and the file is closed,
// so a failed or interrupted write never loses the file it was replacing.
class CJuceFileIO : public CCPFileIO
{
public:
    static constexpr int kReadBufferSize = 4096;
    static constexpr std::size_t kFloatTokenSize = 256;
    static constexpr const char* kImportTitle = "Please select the file you want to import...";
    static constexpr const char* kExportTitle = "Please select the file you want to export...";
    static constexpr const char* kReplaceTitleTail = " already exists. Do you want to replace it ?";
    static constexpr const char* kReplaceMessage =
        "A file or folder with the same name already exists. Replacing it will overwrite its contents.";
    static constexpr const char* kReplaceButton = "Replace";
    static constexpr const char* kCancelButton = "Cancel";

    explicit CJuceFileIO(const PluginSpecific* specific);
    ~CJuceFileIO() override;

    int OpenWithFileDialog(void* owner, const char* extension, const char* description) override;
    int NewWithFileDialog(const char* name, const char* extension, const char* description) override;
    int Open(const char* relativePath, const char* mode) override;
    int OpenAbsolute(const char* absolutePath, const char* mode) override;
    int Close() override;
    int Write(const void* data, int itemSize, int itemCount) override;
    int Read(void* buffer, int itemSize, int itemCount) override;
    bool IsEof() override;
    int Delete(const char* relativePath) override;
    int Mkdir(const char* relativePath, const char* folderName) override;
    int Rmdir(const char* relativePath) override;
    int Rename(const char* relativeFolder, const char* oldName, const char* newName) override;
    int Copy(const char* sourcePath, const char* destinationPath) override;
    int CopyDir(const char* sourcePath, const char* destinationPath) override;
    int Gets(int length, char* buffer) override;
    int ScanInt(int* target) override;
    int ScanFloat(float* target) override;
    int ScanLong(long* target) override;
    int ScanString(char* buffer, std::size_t capacity) override;
    int GetPos(long* position) override;
    int SetPos(long position) override;
    int GetStatus() override;
    void Flush() override;
    int GetNbFiles(const char* relativeFolder) override;
    int GetNbDir(const char* relativeFolder) override;
    int GetFileList(const char* relativeFolder, int maximum, ListName* names) override;
    int GetDirList(const char* relativeFolder, int maximum, ListName* names) override;
    int GetAllList(const char* relativeFolder, int maximum, ListName* names) override;
    void GetSavePath(std::string& path) override;

    // Sets the file to the data root of this object's product.
    int GetAbsolutePath(juce::File& root);

    // The token reader without the open-file test: leaves the token in
    // `buffer` (empty when it does not fit `capacity`); 0 when a separator
    // follows it, -27 when the data ends before or right after it.
    int parseForString(char* buffer, std::size_t capacity);

    void ErrorLog(const char*) {}

    // Tokens are runs of the bytes '!' to 'z'; every other byte separates.
    static bool IsTokenByte(int byte) { return byte >= 33 && byte <= 122; }

private:
    // An export's temporary: ".Pads.kpt.export-Ab12Cd" beside "Pads.kpt".
    static constexpr const char* kExportTemporaryMark = ".export-";
    static constexpr int kWriterAttempts = 4;
    static constexpr int kEndOfData = -1;
    static constexpr int kNoPushback = -2;

    juce::File Resolve(const char* relativePath);
    bool ReaderOpen() const;
    // Next byte 0..255, or kEndOfData; a NUL byte reads as 0. A line longer
    // than kMaxLineBytes ends the data for good (kStatusLineTooLong).
    int NextByte();
    int CountLineByte(int byte);
    // kErrLineTooLong once a line ran too long, else `result`.
    int Stopped(int result) const;
    void ReadLine(std::string& line);
    // Skips separators, then gathers one token. Returns the byte that ended
    // it (a separator, 0 or kEndOfData); `fitted` tells whether it fit.
    int GatherToken(char* buffer, std::size_t capacity, bool& fitted, bool& found);
    int CountEntries(const char* relativeFolder, int kinds);
    int ListEntries(const char* relativeFolder, int kinds, int maximum, ListName* names);
    void DiscardWriter();
    // Opens the writer on a temporary made from `pattern` (ending in
    // XXXXXX), locked for the writer's life when asked.
    int OpenWriter(const std::string& target, std::string pattern, bool locked);
    int OpenExport(const juce::File& target);
    static std::string ExportTemporaryHead(const juce::File& target);
    static void RemoveDeadExportTemporaries(const juce::File& target);

    std::unique_ptr<juce::InputStream> reader;
    std::FILE* writer = nullptr;
    std::string writeTarget;    // the file the writer replaces on Close
    std::string writeTemporary; // the sibling the writer fills
    bool writeFailed = false;   // a write or the open failed since the last Close
    bool writeOpenFailed = false;
    int pushedBack = kNoPushback;   // one byte of look-ahead after a carriage return
    int lineBytes = 0;              // bytes read since the last line end
    int status = kStatusClosed;
};
