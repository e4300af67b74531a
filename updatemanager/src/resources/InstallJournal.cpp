#include "InstallJournal.h"

#include "FdOutputBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr mode_t kJournalMode = 0600;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::size_t kReadBlock = 65536;
// Records are two texts, each ended by a zero byte: no path holds one.
constexpr char kEnd = '\0';

// The folder holding a path under root, entered one component at a time
// without following any link; -1 when it is not there.
int OpenParent(int root, const std::string& path, std::string& leaf)
{
    int folder = ::dup(root);
    std::string::size_type start = 0;
    for (std::string::size_type slash = path.find('/'); folder >= 0 && slash != std::string::npos; slash = path.find('/', start)) {
        const int inner = ::openat(folder, path.substr(start, slash - start).c_str(), kFolderOpenFlags);
        ::close(folder);
        folder = inner;
        start = slash + 1;
    }
    leaf = path.substr(start);
    return folder;
}

bool Exists(int folder, const std::string& name)
{
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Moves the entry at path, if there is one, into the bin.
bool Discard(int parent, const std::string& leaf, int bin, const std::string& binName)
{
    return !Exists(parent, leaf) || ::renameat(parent, leaf.c_str(), bin, binName.c_str()) == 0;
}

bool UndoOne(int target, int old, int bin, const InstallJournal::Record& record, std::size_t index)
{
    std::string leaf;
    const int parent = OpenParent(target, record.path, leaf);
    if (parent < 0)
        return record.replacedAs.empty() || !Exists(old, record.replacedAs);
    const std::string binName = std::to_string(index);
    bool restored = true;
    if (record.replacedAs.empty()) {
        restored = Discard(parent, leaf, bin, binName);
    } else if (Exists(old, record.replacedAs)) {
        // Still aside: whatever stands at the path now is the new entry.
        restored = Discard(parent, leaf, bin, binName) && ::renameat(old, record.replacedAs.c_str(), parent, leaf.c_str()) == 0;
    }
    ::close(parent);
    return restored;
}

} // namespace

int InstallJournal::Open(int stagingFd)
{
    return ::openat(stagingFd, kFileName, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, kJournalMode);
}

bool InstallJournal::Append(int journalFd, const Record& record)
{
    const std::string bytes = record.replacedAs + kEnd + record.path + kEnd;
    FdOutputBuffer out(journalFd);
    if (out.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size())) != static_cast<std::streamsize>(bytes.size()))
        return false;
    return ::fdatasync(journalFd) == 0;
}

std::vector<InstallJournal::Record> InstallJournal::Read(int stagingFd)
{
    std::vector<Record> records;
    const int fd = ::openat(stagingFd, kFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return records;
    std::string bytes;
    std::vector<char> block(kReadBlock);
    ssize_t count;
    while ((count = ::read(fd, block.data(), block.size())) > 0 || (count < 0 && errno == EINTR))
        if (count > 0)
            bytes.append(block.data(), static_cast<std::size_t>(count));
    ::close(fd);
    // A record cut short by the end of the file announced no move.
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type first = bytes.find(kEnd, start);
        const std::string::size_type second = first == std::string::npos ? first : bytes.find(kEnd, first + 1);
        if (second == std::string::npos)
            return records;
        records.push_back({bytes.substr(start, first - start), bytes.substr(first + 1, second - first - 1)});
        start = second + 1;
    }
}

bool InstallJournal::Undo(int targetFd, int stagingFd)
{
    const std::vector<Record> records = Read(stagingFd);
    // Cut off before its first move (while unpacking, say): nothing to undo.
    if (records.empty())
        return true;
    const int old = ::openat(stagingFd, kOldFolder, kFolderOpenFlags);
    const int bin = ::openat(stagingFd, kBinFolder, kFolderOpenFlags);
    bool restored = old >= 0 && bin >= 0;
    for (std::size_t i = records.size(); old >= 0 && bin >= 0 && i-- > 0;)
        restored = UndoOne(targetFd, old, bin, records[i], i) && restored;
    if (old >= 0)
        ::close(old);
    if (bin >= 0)
        ::close(bin);
    return restored;
}

} // namespace Tobrisk::UpdateManager
