/*
 * Implements the file layer on the local file system through JUCE streams and POSIX calls, with
 * relative paths resolving under the product's data root. Reading goes through a buffered stream
 * with a one-byte pushback that ReadLine, Read, GetPos and IsEof all honour. A per-line byte
 * counter, once it passes kMaxLineBytes, makes the reader act as ended until Close. Writing never
 * touches the target directly: OpenWriter creates a mkstemp sibling, Write and Flush record any
 * error in writeFailed, and Close puts the temporary in place through
 * RemplacementDurable::Remplace only when every step succeeded, otherwise it unlinks the
 * temporary. Exports chosen through the save dialog also lock their temporary, so a later export
 * of the same target can remove those left by a killed writer.
 */
#include "CJuceFileIO.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <juce_core/juce_core.h>

#include "DataRoot.h"
#include "FileDialogProvider.h"
#include "PluginSpecific.h"
#include "RemplacementDurable.h"
#include "TexteNombre.h"

namespace
{
// Written files get the usual permissions of a user's data file (the
// temporary sibling is created private).
constexpr mode_t kWrittenFileMode = 0644;

juce::String Utf8(const char* text)
{
    // A null pointer becomes an empty string, so callers may pass null names straight through.
    return juce::String::fromUTF8(text != nullptr ? text : "");
}

// atof without the process locale: a host that switched to a locale with a
// decimal comma must not change how preset files read.
float ParseFloat(const char* token)
{
    return TexteNombre::EnFloat(TexteNombre::Decimal(token));
}
} // namespace

CJuceFileIO::CJuceFileIO(const PluginSpecific* names) : CCPFileIO(names) {}

CJuceFileIO::~CJuceFileIO()
{
    // A writer still open was never confirmed by Close: the target keeps its
    // old content.
    DiscardWriter();
}

int CJuceFileIO::GetAbsolutePath(juce::File& root)
{
    // Without names the folder is an empty string, and DataRoot::ForProduct decides what root that
    // gives.
    const std::string folder = specific != nullptr ? specific->folderName : std::string();
    root = juce::File(juce::String::fromUTF8(DataRoot::ForProduct(folder).c_str()));
    return kOk;
}

juce::File CJuceFileIO::Resolve(const char* relativePath)
{
    juce::File root;
    GetAbsolutePath(root);
    // A null or empty path names the root folder itself.
    if (relativePath == nullptr || relativePath[0] == '\0')
        return root;
    return root.getChildFile(Utf8(relativePath));
}

void CJuceFileIO::DiscardWriter()
{
    // The stream is closed before the temporary is unlinked. Neither the descriptor nor the
    // partial file outlives the object.
    if (writer != nullptr)
    {
        std::fclose(writer);
        writer = nullptr;
    }
    if (!writeTemporary.empty())
        ::unlink(writeTemporary.c_str());
    writeTemporary.clear();
    writeTarget.clear();
}

int CJuceFileIO::Open(const char* relativePath, const char* mode)
{
    return OpenAbsolute(Resolve(relativePath).getFullPathName().toRawUTF8(), mode);
}

int CJuceFileIO::OpenWriter(const std::string& target, std::string pattern, bool locked)
{
    // mkstemp fills in the trailing "XXXXXX" of the copy `name`, so each attempt starts again from
    // the untouched pattern.
    for (int attempt = 0; attempt < kWriterAttempts; ++attempt)
    {
        std::string name = pattern;
        const int descriptor = ::mkstemp(name.data());
        // A creation failure, such as a missing or read-only folder, ends the attempts at once.
        if (descriptor < 0)
            break;
        // A locked temporary stays locked as long as this writer lives: the
        // next export of the target knows a dead writer's by the lock it can
        // take. One removed by such a cleaner before the lock was taken is
        // made again.
        struct stat state = {};
        if (locked && (::flock(descriptor, LOCK_EX) != 0 || ::fstat(descriptor, &state) != 0 || state.st_nlink == 0))
        {
            ::close(descriptor);
            // A lock that cannot be taken, or a file already unlinked (st_nlink 0), costs one of
            // the kWriterAttempts tries.
            continue;
        }
        ::fchmod(descriptor, kWrittenFileMode);
        writer = ::fdopen(descriptor, "wb");
        // If fdopen fails, no writer will own the descriptor, so it is closed and the empty
        // temporary removed.
        if (writer == nullptr)
        {
            ::close(descriptor);
            ::unlink(name.c_str());
            break;
        }
        writeTemporary = name;
        writeTarget = target;
        // Errors from an earlier file on this object do not carry over.
        writeFailed = false;
        status = kStatusOpen;
        return kOk;
    }
    // With writeOpenFailed set, Close still succeeds once and Write answers kErrWrite instead of
    // kErrFailed.
    writeOpenFailed = true;
    return kErrOpen;
}

int CJuceFileIO::OpenAbsolute(const char* absolutePath, const char* mode)
{
    if (absolutePath == nullptr || mode == nullptr)
        return kErrOpen;
    // The new content goes to a private sibling first; Close moves it over
    // the target once it is complete.
    if (std::strchr(mode, 'w') != nullptr)
        return OpenWriter(absolutePath, std::string(absolutePath) + RemplacementDurable::kQueueTemporaire, false);
    auto input = std::make_unique<juce::FileInputStream>(juce::File(Utf8(absolutePath)));
    if (input->failedToOpen())
        return kErrOpen;
    // The buffered stream takes ownership of the raw stream (its third argument), hence the
    // release.
    reader = std::make_unique<juce::BufferedInputStream>(input.release(), kReadBufferSize, true);
    // A newly opened file starts with no pushed-back byte and a zero line count.
    pushedBack = kNoPushback;
    lineBytes = 0;
    status = kStatusOpen;
    return kOk;
}

std::string CJuceFileIO::ExportTemporaryHead(const juce::File& target)
{
    // A target "song.kpt" gives ".song.kpt" followed by kExportTemporaryMark. The leading dot
    // hides it in the usual listings.
    return "." + target.getFileName().toStdString() + kExportTemporaryMark;
}

void CJuceFileIO::RemoveDeadExportTemporaries(const juce::File& target)
{
    const std::string head = ExportTemporaryHead(target);
    // Only names exactly as long as the head plus the random tail are candidates. A longer or
    // shorter name that shares the head is left alone.
    const std::size_t length = head.size() + RemplacementDurable::kLongueurAleatoire;
    for (const auto& entry : juce::RangedDirectoryIterator(target.getParentDirectory(), false, "*",
                                                           juce::File::findFiles))
    {
        const juce::File file = entry.getFile();
        const std::string name = file.getFileName().toStdString();
        if (name.size() != length || name.compare(0, head.size(), head) != 0 || file.isSymbolicLink())
            continue;
        // O_NOFOLLOW keeps a link that replaced the file after the isSymbolicLink check from being
        // opened.
        const int descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        // Only a temporary no live writer holds: its export was killed.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            ::unlink(file.getFullPathName().toRawUTF8());
        ::close(descriptor);
    }
}

int CJuceFileIO::OpenExport(const juce::File& target)
{
    // Exports go where the user chooses, outside the library that the scan
    // keeps in order: what a killed export left beside this target is
    // removed here.
    RemoveDeadExportTemporaries(target);
    const juce::File head = target.getSiblingFile(juce::String::fromUTF8(ExportTemporaryHead(target).c_str()));
    // The random tail without its dot: the head ends the name's text.
    const std::string pattern = head.getFullPathName().toStdString() + (RemplacementDurable::kQueueTemporaire + 1);
    // The export temporary is locked, unlike the one Open makes.
    return OpenWriter(target.getFullPathName().toStdString(), pattern, true);
}

int CJuceFileIO::Close()
{
    if (writer != nullptr)
    {
        // Each step runs even after an earlier one failed, so fclose always happens. A buffered
        // write error shows up at fflush or ferror.
        bool good = !writeFailed;
        good = std::fflush(writer) == 0 && good;
        good = std::ferror(writer) == 0 && good;
        const int closed = std::fclose(writer);
        writer = nullptr;
        good = closed == 0 && good;
        // Only a complete and flushed temporary replaces the target.
        if (good)
            good = RemplacementDurable::Remplace(writeTemporary, writeTarget);
        // On any failure the target keeps its old content and the temporary is removed.
        if (!good)
            ::unlink(writeTemporary.c_str());
        writeTemporary.clear();
        writeTarget.clear();
        status = kStatusClosed;
        return good ? kOk : kErrWrite;
    }
    if (reader != nullptr)
    {
        reader.reset();
        status = kStatusClosed;
        return kOk;
    }
    // A failed write open still counts as something to close, so an Open followed by Close stays
    // balanced.
    if (writeOpenFailed)
    {
        writeOpenFailed = false;
        status = kStatusClosed;
        return kOk;
    }
    return kErrNothingOpen;
}

int CJuceFileIO::Write(const void* data, int itemSize, int itemCount)
{
    if (writer == nullptr)
        return writeOpenFailed ? kErrWrite : kErrFailed;
    // Negative sizes, or null data with a nonzero total, mark the whole file as failed, so Close
    // will not put it in place.
    if (itemSize < 0 || itemCount < 0 || (data == nullptr && itemSize * int64_t(itemCount) > 0))
    {
        writeFailed = true;
        return kErrWrite;
    }
    // The product is taken in size_t so a count such as 4 × 600000000 does not overflow an int.
    const std::size_t total = std::size_t(itemSize) * std::size_t(itemCount);
    // writeFailed is sticky: after one failure every later Write returns kErrWrite, and Close
    // discards the file.
    if (total > 0 && std::fwrite(data, 1, total, writer) != total)
        writeFailed = true;
    if (std::ferror(writer) != 0)
        writeFailed = true;
    return writeFailed ? kErrWrite : kOk;
}

bool CJuceFileIO::ReaderOpen() const
{
    // After a line that was too long, status is 3, so the scanning calls refuse while Read and
    // GetPos still work.
    return status == kStatusOpen && reader != nullptr;
}

int CJuceFileIO::Read(void* buffer, int itemSize, int itemCount)
{
    if (reader == nullptr || buffer == nullptr)
        return kErrNoReader;
    if (itemSize < 0 || itemCount < 0)
        return kErrEndOfData;
    const int64_t total = int64_t(itemSize) * int64_t(itemCount);
    auto* bytes = static_cast<unsigned char*>(buffer);
    int64_t done = 0;
    // A byte pushed back by ReadLine's CR handling is delivered first.
    if (total > 0 && pushedBack >= 0)
    {
        bytes[done++] = static_cast<unsigned char>(pushedBack);
        pushedBack = kNoPushback;
    }
    while (done < total)
    {
        // InputStream::read takes an int count, so large reads go in chunks of at most 1 GiB.
        const int chunk = int(std::min<int64_t>(total - done, 1 << 30));
        const int got = reader->read(bytes + done, chunk);
        if (got <= 0)
            break;
        done += got;
    }
    // Success returns itemCount, as fread does. A short read returns kErrEndOfData with the buffer
    // partly filled.
    return done < total ? kErrEndOfData : itemCount;
}

bool CJuceFileIO::IsEof()
{
    if (reader == nullptr)
        return true;
    // The file is not at its end while a pushed-back byte remains.
    return pushedBack < 0 && reader->isExhausted();
}

int CJuceFileIO::Delete(const char* relativePath)
{
    return Resolve(relativePath).deleteFile() ? kOk : kErrFailed;
}

int CJuceFileIO::Mkdir(const char* relativePath, const char* folderName)
{
    return Resolve(relativePath).getChildFile(Utf8(folderName)).createDirectory().wasOk() ? kOk : kErrFailed;
}

int CJuceFileIO::Rmdir(const char* relativePath)
{
    // Removes the folder together with everything under it.
    return Resolve(relativePath).deleteRecursively() ? kOk : kErrFailed;
}

int CJuceFileIO::Rename(const char* relativeFolder, const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr)
        return kErrFailed;
    const juce::File folder = Resolve(relativeFolder);
    const juce::File from = folder.getChildFile(Utf8(oldName));
    const juce::File to = folder.getChildFile(Utf8(newName));
    if (!from.exists())
        return kErrFailed;
    // This is checked before the rmdir below, which would otherwise remove an empty folder being
    // renamed to its own name.
    if (from == to)
        return kOk;
    // An empty folder in the way is taken away, as a plain rename would;
    // rmdir refuses one that holds anything.
    if (to.isDirectory() && !to.isSymbolicLink())
        ::rmdir(to.getFullPathName().toRawUTF8());
    // Whatever else stands under the new name (a user's file) stays, and the
    // rename fails: it never replaces it.
    return ::renameat2(AT_FDCWD, from.getFullPathName().toRawUTF8(), AT_FDCWD, to.getFullPathName().toRawUTF8(),
                       RENAME_NOREPLACE) == 0
               ? kOk
               : kErrFailed;
}

int CJuceFileIO::Copy(const char* sourcePath, const char* destinationPath)
{
    return Resolve(sourcePath).copyFileTo(Resolve(destinationPath)) ? kOk : kErrFailed;
}

int CJuceFileIO::CopyDir(const char* sourcePath, const char* destinationPath)
{
    const juce::File source = Resolve(sourcePath);
    // A source that is a file, or that does not exist, is refused.
    if (!source.isDirectory())
        return kErrFailed;
    return source.copyDirectoryTo(Resolve(destinationPath)) ? kOk : kErrFailed;
}

int CJuceFileIO::NextByte()
{
    // A pushed-back byte was already counted when it was first read, so it skips CountLineByte.
    if (pushedBack != kNoPushback)
    {
        const int byte = pushedBack;
        pushedBack = kNoPushback;
        return byte;
    }
    // Once a line was too long, the reader stays ended until Close.
    if (status == kStatusLineTooLong)
        return kEndOfData;
    unsigned char byte = 0;
    // Every byte taken from the stream passes through the line counter.
    return reader->read(&byte, 1) == 1 ? CountLineByte(byte) : kEndOfData;
}

int CJuceFileIO::CountLineByte(int byte)
{
    // CR, LF and NUL restart the count. With kMaxLineBytes at 65536, the 65537th byte of one line
    // sets kStatusLineTooLong and reads as the end.
    if (byte == '\n' || byte == '\r' || byte == 0)
    {
        lineBytes = 0;
        return byte;
    }
    if (++lineBytes <= kMaxLineBytes)
        return byte;
    status = kStatusLineTooLong;
    return kEndOfData;
}

int CJuceFileIO::Stopped(int result) const
{
    return status == kStatusLineTooLong ? kErrLineTooLong : result;
}

void CJuceFileIO::ReadLine(std::string& line)
{
    line.clear();
    for (;;)
    {
        const int byte = NextByte();
        // NUL ends a line as LF does, and the ending byte is not kept.
        if (byte == kEndOfData || byte == 0 || byte == '\n')
            return;
        if (byte == '\r')
        {
            // CRLF is a single line end. For "a\rb", "a" is returned and 'b' is kept for the next
            // read.
            const int next = NextByte();
            if (next != '\n' && next != kEndOfData)
                pushedBack = next;
            return;
        }
        line.push_back(char(byte));
    }
}

// Advances past the next line without copying it. It reports kErrLineTooLong if that line ran too
// long.
int CJuceFileIO::Gets(int, char* buffer)
{
    if (reader == nullptr || buffer == nullptr)
        return kErrNoReader;
    std::string discarded;
    ReadLine(discarded);
    return Stopped(kOk);
}

int CJuceFileIO::ScanInt(int* target)
{
    if (!ReaderOpen() || target == nullptr)
        return Stopped(kErrFailed);
    std::string line;
    ReadLine(line);
    // An empty line or the end of data leaves *target unchanged. atoi takes a leading number: "12
    // x" gives 12 and "x" gives 0.
    if (status == kStatusLineTooLong || line.empty())
        return Stopped(kErrEndOfData);
    *target = std::atoi(line.c_str());
    return kOk;
}

int CJuceFileIO::ScanLong(long* target)
{
    if (target == nullptr)
        return kErrFailed;
    int value = 0;
    const int result = ScanInt(&value);
    // The long is set only on success.
    if (result == kOk)
        *target = value;
    return result;
}

int CJuceFileIO::GatherToken(char* buffer, std::size_t capacity, bool& fitted, bool& found)
{
    std::size_t length = 0;
    fitted = true;
    found = false;
    int byte = NextByte();
    // Leading bytes that are not token bytes are skipped, stopping at the end or at a NUL.
    while (byte != kEndOfData && byte != 0 && !IsTokenByte(byte))
        byte = NextByte();
    while (IsTokenByte(byte))
    {
        found = true;
        // One byte is kept for the terminator. With capacity 4 and token "abcde", "abc" is stored,
        // 'd' clears fitted, and the rest is still consumed.
        if (length + 1 < capacity)
            buffer[length++] = char(byte);
        else
            fitted = false;
        byte = NextByte();
    }
    if (capacity > 0)
        buffer[fitted ? length : 0] = '\0';
    // The byte that ended the token is consumed, not pushed back.
    return byte;
}

int CJuceFileIO::ScanString(char* buffer, std::size_t capacity)
{
    if (!ReaderOpen() || buffer == nullptr || capacity == 0)
        return Stopped(kErrFailed);
    bool fitted = true;
    bool found = false;
    const int ending = GatherToken(buffer, capacity, fitted, found);
    if (status == kStatusLineTooLong)
    {
        buffer[0] = '\0';
        return kErrLineTooLong;
    }
    // A NUL where a token was expected gives kOk with an empty buffer; only the real end gives
    // kErrEndOfData.
    if (!found)
        return ending == kEndOfData ? kErrEndOfData : kOk;
    return kOk;
}

int CJuceFileIO::ScanFloat(float* target)
{
    if (!ReaderOpen() || target == nullptr)
        return Stopped(kErrFailed);
    char token[kFloatTokenSize];
    bool fitted = true;
    bool found = false;
    const int ending = GatherToken(token, sizeof token, fitted, found);
    // A token that runs into the end of the data is not taken: a last value
    // needs a separator behind it.
    if (!found || ending == kEndOfData || ending == 0)
        return Stopped(kErrEndOfData);
    // An oversize token still returns kOk but leaves *target unchanged.
    if (fitted)
        *target = ParseFloat(token);
    return kOk;
}

int CJuceFileIO::parseForString(char* buffer, std::size_t capacity)
{
    if (reader == nullptr || buffer == nullptr || capacity == 0)
        return kErrEndOfData;
    bool fitted = true;
    bool found = false;
    const int ending = GatherToken(buffer, capacity, fitted, found);
    // Uses the same acceptance rule as ScanFloat, but does not look at the line-too-long status.
    if (!found || ending == kEndOfData || ending == 0)
        return kErrEndOfData;
    return kOk;
}

int CJuceFileIO::GetPos(long* position)
{
    if (reader == nullptr || position == nullptr)
        return kErrFailed;
    // The reported position excludes a pushed-back byte: a stream at 10 with one byte pushed back
    // reports 9.
    const int64_t at = reader->getPosition();
    if (at < 0)
        return kErrFailed;
    *position = long(at - (pushedBack >= 0 ? 1 : 0));
    return kOk;
}

int CJuceFileIO::SetPos(long position)
{
    if (reader == nullptr || position < 0)
        return kErrFailed;
    // Seeking drops the pushback, so the next byte comes from the new position.
    pushedBack = kNoPushback;
    return reader->setPosition(position) ? kOk : kErrFailed;
}

int CJuceFileIO::GetStatus()
{
    return status;
}

void CJuceFileIO::Flush()
{
    // A failed flush spoils the file just as a failed Write does.
    if (writer != nullptr && std::fflush(writer) != 0)
        writeFailed = true;
}

int CJuceFileIO::CountEntries(const char* relativeFolder, int kinds)
{
    const juce::File folder = Resolve(relativeFolder);
    // A missing folder counts and lists as 0 entries.
    if (!folder.isDirectory())
        return 0;
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", kinds))
    {
        (void)entry;
        ++count;
    }
    return count;
}

int CJuceFileIO::ListEntries(const char* relativeFolder, int kinds, int maximum, ListName* names)
{
    if (names == nullptr)
        return kErrNoReader;
    const juce::File folder = Resolve(relativeFolder);
    if (!folder.isDirectory())
        return 0;
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", kinds))
    {
        // Entries past `maximum` are still counted, so the result can exceed `maximum`, as
        // FolderExists allows for.
        if (count < maximum)
        {
            // Names of 256 bytes and more do not exist on this platform
            // (255 is the limit); the copy stays bounded all the same.
            // The name's text lives as long as this string, not beyond the line.
            const juce::String name = entry.getFile().getFileName();
            // strncpy leaves no terminator when a name fills all 256 bytes, hence the next line.
            std::strncpy(names[count], name.toRawUTF8(), kListNameSize);
            names[count][kListNameSize - 1] = '\0';
        }
        ++count;
    }
    return count;
}

int CJuceFileIO::GetNbFiles(const char* relativeFolder)
{
    return CountEntries(relativeFolder, juce::File::findFiles);
}

int CJuceFileIO::GetNbDir(const char* relativeFolder)
{
    return CountEntries(relativeFolder, juce::File::findDirectories);
}

int CJuceFileIO::GetFileList(const char* relativeFolder, int maximum, ListName* names)
{
    return ListEntries(relativeFolder, juce::File::findFiles, maximum, names);
}

int CJuceFileIO::GetDirList(const char* relativeFolder, int maximum, ListName* names)
{
    return ListEntries(relativeFolder, juce::File::findDirectories, maximum, names);
}

int CJuceFileIO::GetAllList(const char* relativeFolder, int maximum, ListName* names)
{
    return ListEntries(relativeFolder, juce::File::findFilesAndDirectories, maximum, names);
}

void CJuceFileIO::GetSavePath(std::string& path)
{
    juce::File root;
    GetAbsolutePath(root);
    path = root.getFullPathName().toStdString();
}

int CJuceFileIO::OpenWithFileDialog(void*, const char* extension, const char*)
{
    // An extension argument takes precedence over the product's exportExt.
    std::string pattern = extension != nullptr ? extension : (specific != nullptr ? specific->exportExt : "");
    if (!pattern.empty())
    {
        // ".kpt2" becomes "*.kpt2", and the next step adds ";*.kpt".
        if (pattern.front() == '.')
            pattern.insert(0, "*");
        // A versioned extension also offers the files of the version before.
        if (pattern.back() == '2')
            pattern += ";" + pattern.substr(0, pattern.size() - 1);
    }
    std::string chosen;
    if (!FileDialogProvider::Current().ChooseFileToOpen(kImportTitle, pattern, chosen))
        return kErrFailed;
    // The chosen file always opens for reading.
    return OpenAbsolute(chosen.c_str(), "r");
}

int CJuceFileIO::NewWithFileDialog(const char* name, const char* extension, const char*)
{
    const std::string stored = specific != nullptr ? specific->exportExt : std::string();
    // The dialog filters by the stored extension even when another one is passed, but the saved
    // file takes `wanted`.
    const std::string wanted = extension != nullptr ? extension : stored;
    // The stored extension is ".kpt"; as a pattern it needs its wildcard.
    const std::string pattern = !stored.empty() && stored.front() == '.' ? "*" + stored : stored;
    std::string chosen;
    if (!FileDialogProvider::Current().ChooseFileToSave(kExportTitle, pattern, name != nullptr ? name : "",
                                                       chosen))
        return kErrFailed;
    // withFileExtension replaces the extension the user typed: "mix.txt" with ".kpt" becomes
    // "mix.kpt".
    const juce::File file = juce::File(Utf8(chosen.c_str())).withFileExtension(Utf8(wanted.c_str()));
    // Declining the replacement returns kErrFailed, just as a cancelled dialog does.
    if (file.exists())
    {
        const std::string title = file.getFileName().toStdString() + kReplaceTitleTail;
        if (!FileDialogProvider::Current().Confirm(title, kReplaceMessage, kReplaceButton, kCancelButton))
            return kErrFailed;
    }
    return OpenExport(file);
}
