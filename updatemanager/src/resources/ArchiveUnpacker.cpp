#include "ArchiveUnpacker.h"

#include "OnDiskLinks.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr std::size_t kReadBlock = 65536;
// The writer refuses to follow a link already on disk, to climb with "..",
// and to write an absolute path; modes follow the archive, less the write
// bits of group and others, within the umask; set-id bits and owners are
// never restored.
constexpr int kWriteOptions =
    ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS;
// Whatever the archive says, what is installed is writable by its owner only.
constexpr mode_t kWriteByOthers = S_IWGRP | S_IWOTH;
// Pax headers hold names in UTF-8; they are read as such whatever the
// process's own locale.
constexpr const char* kNamesLocale = "C.UTF-8";

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

// The reader converts names to the calling thread's locale: in "C" a UTF-8
// name fails (and would be written mangled). Only this thread is switched.
class Utf8Names {
public:
    Utf8Names() : mLocale(::newlocale(LC_CTYPE_MASK, kNamesLocale, static_cast<locale_t>(0)))
    {
        if (mLocale != static_cast<locale_t>(0))
            mPrevious = ::uselocale(mLocale);
    }
    ~Utf8Names()
    {
        if (mLocale == static_cast<locale_t>(0))
            return;
        ::uselocale(mPrevious);
        ::freelocale(mLocale);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t mLocale;
    locale_t mPrevious = static_cast<locale_t>(0);
};

ArchivePtr OpenReader(const std::string& path)
{
    ArchivePtr reader(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_xz(reader.get());
    archive_read_support_filter_none(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_gnutar(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), kReadBlock) != ARCHIVE_OK)
        return ArchivePtr(nullptr, archive_read_free);
    return reader;
}

// The components of a relative path, "." and empty ones dropped; false when
// it climbs above its start.
bool Normalise(const std::string& path, std::vector<std::string>& parts)
{
    std::string::size_type start = 0;
    while (start <= path.size()) {
        const std::string::size_type slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

// A contained entry path in one spelling: "./a//b/" and "a/b" are the same
// entry. Empty for the archive's top folder itself.
std::string Canonical(const std::string& path)
{
    std::vector<std::string> parts;
    Normalise(path, parts);
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

bool HasDotDot(const std::string& path)
{
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type slash = path.find('/', start);
        if (path.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0)
            return true;
        if (slash == std::string::npos)
            return false;
        start = slash + 1;
    }
}

// A name is whole when the reader could give it both as written and in the
// locale: both there and the same, or neither (no link target).
bool NameWhole(const char* local, const char* utf8)
{
    if (local == nullptr || utf8 == nullptr)
        return local == utf8;
    return std::strcmp(local, utf8) == 0;
}

// Whether a header the reader returned can be used. A warning about what is
// never installed (an owner's name, say) hides nothing; one that leaves a
// path or a link target not as the archive wrote it would install something
// else than what the archive names.
bool HeaderUsable(int status, archive_entry* entry)
{
    if (status == ARCHIVE_OK)
        return true;
    return status == ARCHIVE_WARN && archive_entry_pathname(entry) != nullptr &&
           NameWhole(archive_entry_pathname(entry), archive_entry_pathname_utf8(entry)) &&
           NameWhole(archive_entry_symlink(entry), archive_entry_symlink_utf8(entry)) &&
           NameWhole(archive_entry_hardlink(entry), archive_entry_hardlink_utf8(entry));
}

bool NextHeader(archive* reader, archive_entry*& entry, int& status)
{
    status = archive_read_next_header(reader, &entry);
    return (status == ARCHIVE_OK || status == ARCHIVE_WARN) && HeaderUsable(status, entry);
}

std::string ReaderError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return std::string("unreadable archive: ") + (text != nullptr ? text : "");
}

std::string EntryPath(archive_entry* entry)
{
    const char* path = archive_entry_pathname(entry);
    return path != nullptr ? path : "";
}

// What the archive makes at each path, to judge an entry against the others.
class EntryCensus {
public:
    enum Kind { kFile, kFolder, kLink };

    bool Add(archive_entry* entry, std::string& reason)
    {
        const std::string path = EntryPath(entry);
        if (!ArchiveUnpacker::IsContained(path)) {
            reason = "entry outside the target: " + path;
            return false;
        }
        Kind kind;
        if (!KindOf(entry, path, kind, reason))
            return false;
        const std::string canonical = Canonical(path);
        if (canonical.empty()) {
            if (kind == kFolder)
                return true;
            reason = "entry without a name: " + path;
            return false;
        }
        const auto found = mKinds.find(canonical);
        if (found != mKinds.end() && !(found->second == kFolder && kind == kFolder)) {
            // A second entry at one path would replace what an earlier one,
            // or a hard link to it, relied on.
            reason = "entry named twice: " + path;
            return false;
        }
        mKinds[canonical] = kind;
        return true;
    }

    // Nothing may be written through a link, nor inside a file.
    bool ParentsAreFolders(std::string& reason) const
    {
        for (const auto& [path, kind] : mKinds) {
            for (std::string::size_type slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
                const auto parent = mKinds.find(path.substr(0, slash));
                if (parent != mKinds.end() && parent->second != kFolder) {
                    reason = "entry under a link or a file: " + path;
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool KindOf(archive_entry* entry, const std::string& path, Kind& kind, std::string& reason) const
    {
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            // Only to a file this archive has already written: never to one
            // that was on disk before, nor to one outside.
            const auto target = ArchiveUnpacker::IsContained(hardlink) ? mKinds.find(Canonical(hardlink)) : mKinds.end();
            if (target == mKinds.end() || target->second != kFile) {
                reason = "hard link to what the archive did not write: " + path;
                return false;
            }
            kind = kFile;
            return true;
        }
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
            kind = kFile;
            return true;
        case AE_IFDIR:
            kind = kFolder;
            return true;
        case AE_IFLNK: {
            const char* target = archive_entry_symlink(entry);
            if (target == nullptr || !ArchiveUnpacker::IsLinkContained(path, target)) {
                reason = "link outside the target: " + path;
                return false;
            }
            kind = kLink;
            return true;
        }
        default:
            reason = "entry of an unsupported kind: " + path;
            return false;
        }
    }

    std::map<std::string, Kind> mKinds;
};

bool CheckAll(const std::string& archivePath, std::string& reason)
{
    ArchivePtr reader = OpenReader(archivePath);
    if (!reader) {
        reason = "cannot open " + archivePath;
        return false;
    }
    EntryCensus census;
    archive_entry* entry = nullptr;
    int status;
    while (NextHeader(reader.get(), entry, status))
        if (!census.Add(entry, reason))
            return false;
    if (status != ARCHIVE_EOF) {
        reason = ReaderError(reader.get());
        return false;
    }
    return census.ParentsAreFolders(reason);
}

bool CopyData(archive* reader, archive* writer)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status;
    while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK)
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
            return false;
    return status == ARCHIVE_EOF;
}

std::string WriterError(archive* writer)
{
    const char* text = archive_error_string(writer);
    return text != nullptr ? text : "";
}

// Writes every entry under its relative, canonical path: the calling thread's
// working folder is the destination.
bool ExtractHere(archive* reader, std::string& reason)
{
    ArchivePtr writer(archive_write_disk_new(), archive_write_free);
    if (!writer) {
        reason = "cannot write";
        return false;
    }
    archive_write_disk_set_options(writer.get(), kWriteOptions);
    archive_entry* entry = nullptr;
    int status;
    while (NextHeader(reader, entry, status)) {
        const std::string path = Canonical(EntryPath(entry));
        if (path.empty())
            continue;
        archive_entry_set_pathname(entry, path.c_str());
        archive_entry_set_perm(entry, archive_entry_perm(entry) & ~kWriteByOthers);
        if (const char* hardlink = archive_entry_hardlink(entry))
            archive_entry_set_hardlink(entry, Canonical(hardlink).c_str());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK ||
            (archive_entry_size(entry) > 0 && !CopyData(reader, writer.get())) || archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            reason = "cannot write " + path + ": " + WriterError(writer.get());
            return false;
        }
    }
    if (status != ARCHIVE_EOF) {
        reason = ReaderError(reader);
        return false;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        reason = "cannot write: " + WriterError(writer.get());
        return false;
    }
    return true;
}

// The writer refuses absolute paths, so it must work from inside the folder.
// The working folder belongs to the whole process; a thread of our own that
// stops sharing it (unshare) can change it without moving anybody else's.
bool ExtractAll(const std::string& archivePath, const std::string& folder, std::string& reason)
{
    ArchivePtr reader = OpenReader(archivePath);
    if (!reader) {
        reason = "cannot open " + archivePath;
        return false;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
        reason = "cannot open the folder " + folder;
        return false;
    }
    bool extracted = false;
    std::thread worker([&] {
        const Utf8Names names;
        if (::unshare(CLONE_FS) != 0 || ::fchdir(folderFd) != 0) {
            reason = "cannot enter the folder " + folder;
            return;
        }
        extracted = ExtractHere(reader.get(), reason);
    });
    worker.join();
    ::close(folderFd);
    return extracted;
}

void EmptyFolder(const std::string& folder)
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error))
        std::filesystem::remove_all(entry.path(), error);
}

} // namespace

bool ArchiveUnpacker::IsContained(const std::string& path)
{
    return !path.empty() && path[0] != '/' && !HasDotDot(path);
}

bool ArchiveUnpacker::IsLinkContained(const std::string& entryPath, const std::string& target)
{
    if (target.empty() || target[0] == '/')
        return false;
    std::vector<std::string> parts;
    if (!Normalise(entryPath, parts) || parts.empty())
        return false;
    parts.pop_back();
    std::string joined;
    for (const std::string& part : parts)
        joined += part + "/";
    std::vector<std::string> resolved;
    return Normalise(joined + target, resolved);
}

bool ArchiveUnpacker::Unpack(const std::string& archivePath, const std::string& folder, std::string& reason)
{
    const Utf8Names names;
    if (!CheckAll(archivePath, reason))
        return false;
    if (ExtractAll(archivePath, folder, reason) && OnDiskLinks::AllInside(folder, reason))
        return true;
    // Nothing of a refused archive stays.
    EmptyFolder(folder);
    return false;
}

} // namespace Tobrisk::UpdateManager
