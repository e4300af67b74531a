#include "ArchiveUnpacker.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr std::size_t kReadBlock = 65536;

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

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

bool CheckEntry(archive_entry* entry, std::string& reason)
{
    const char* rawPath = archive_entry_pathname(entry);
    const std::string path = rawPath != nullptr ? rawPath : "";
    if (!ArchiveUnpacker::IsContained(path)) {
        reason = "entry outside the target: " + path;
        return false;
    }
    if (const char* hardlink = archive_entry_hardlink(entry)) {
        if (!ArchiveUnpacker::IsContained(hardlink)) {
            reason = "hard link outside the target: " + path;
            return false;
        }
        return true;
    }
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return true;
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        if (target == nullptr || !ArchiveUnpacker::IsLinkContained(path, target)) {
            reason = "link outside the target: " + path;
            return false;
        }
        return true;
    }
    default:
        reason = "entry of an unsupported kind: " + path;
        return false;
    }
}

bool CheckAll(const std::string& archivePath, std::string& reason)
{
    ArchivePtr reader = OpenReader(archivePath);
    if (!reader) {
        reason = "cannot open " + archivePath;
        return false;
    }
    archive_entry* entry = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK)
        if (!CheckEntry(entry, reason))
            return false;
    if (status != ARCHIVE_EOF) {
        reason = std::string("unreadable archive: ") + archive_error_string(reader.get());
        return false;
    }
    return true;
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

bool ExtractAll(const std::string& archivePath, const std::string& folder, std::string& reason)
{
    ArchivePtr reader = OpenReader(archivePath);
    ArchivePtr writer(archive_write_disk_new(), archive_write_free);
    if (!reader || !writer) {
        reason = "cannot open " + archivePath;
        return false;
    }
    // Modes follow the archive within the umask; set-id bits and owners are
    // never restored.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    archive_entry* entry = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const std::string path = folder + "/" + archive_entry_pathname(entry);
        archive_entry_set_pathname(entry, path.c_str());
        if (const char* hardlink = archive_entry_hardlink(entry)) {
            const std::string linked = folder + "/" + hardlink;
            archive_entry_set_hardlink(entry, linked.c_str());
        }
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK ||
            (archive_entry_size(entry) > 0 && !CopyData(reader.get(), writer.get())) || archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            reason = std::string("cannot write ") + path + ": " + (archive_error_string(writer.get()) ? archive_error_string(writer.get()) : "");
            return false;
        }
    }
    if (status != ARCHIVE_EOF) {
        reason = std::string("unreadable archive: ") + archive_error_string(reader.get());
        return false;
    }
    return archive_write_close(writer.get()) == ARCHIVE_OK;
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
    return CheckAll(archivePath, reason) && ExtractAll(archivePath, folder, reason);
}

} // namespace Tobrisk::UpdateManager
