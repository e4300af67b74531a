/*
 * Runs the install helper as a child process for tests, and builds tar archives either byte by
 * byte or through libarchive. EnsureRunning keeps the current helper while SocketAnswers reports
 * that its socket answers; otherwise it starts a new one and counts the start. Kill and
 * EnsureRunning take the same mutex; Kill resets the pid that the destructor and the next
 * EnsureRunning pass to Process::Stop. WriteRawPaxTar hand-assembles a pax header block and one
 * regular file. WriteTar writes each TarEntry through libarchive while this thread uses a UTF-8
 * locale.
 */
#include "TestHelperLauncher.h"

#include "Process.h"
#include "WaitFor.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace Tobrisk::Testing {

TestHelperLauncher::~TestHelperLauncher()
{
    UpdateManager::Process::Stop(mPid);
}

bool TestHelperLauncher::EnsureRunning(const std::string& target)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A helper that still answers is reused, so repeated calls in one test leave Starts at one.
    if (SocketAnswers(mSocketPath))
        return true;
    // Process::Stop is called on the old pid before mPid is replaced, so a helper that stopped
    // answering is not left beside the new one.
    UpdateManager::Process::Stop(mPid);
    mPid = UpdateManager::Process::Start({KORVANE2_INSTALL_HELPER, "--socket", mSocketPath, "--target", target, "--idle-exit-ms", "20000"});
    // The count goes up on every launch attempt, including one whose start or wait then fails.
    ++mStarts;
    // Success needs both a positive pid and the socket answering within WaitFor's default limit of
    // 3000 ms.
    return mPid > 0 && WaitFor([this] { return SocketAnswers(mSocketPath); });
}

void TestHelperLauncher::Kill()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // With no helper started, or one already killed, mPid is -1 and the call does nothing.
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, nullptr, 0);
    // After the reap, the destructor and the next EnsureRunning hand -1 to Process::Stop instead
    // of this pid.
    mPid = -1;
}

namespace {

// Tar data is laid out in 512-byte blocks, both headers and padded file contents.
constexpr std::size_t kTarBlock = 512;

// One ustar header block: name, octal mode and size, type flag, checksum.
std::string UstarHeader(const std::string& name, std::size_t size, char type)
{
    // Fields that are never written stay zero, which ends each text field.
    std::string block(kTarBlock, '\0');
    // Only the 100-byte name field is filled, so a longer name is cut to its first 100 bytes.
    std::memcpy(&block[0], name.data(), std::min<std::size_t>(name.size(), 100));
    // Fixed offsets of the ustar header: mode at 100, uid at 108, gid at 116, each seven octal
    // digits plus a NUL.
    std::snprintf(&block[100], 8, "%07o", 0644);
    std::snprintf(&block[108], 8, "%07o", 0);
    std::snprintf(&block[116], 8, "%07o", 0);
    // The size field at 124 takes eleven octal digits, and mtime at 136 is zero.
    std::snprintf(&block[124], 12, "%011zo", size);
    std::snprintf(&block[136], 12, "%011o", 0);
    block[156] = type;
    std::memcpy(&block[257], "ustar", 6);
    std::memcpy(&block[263], "00", 2);
    // The checksum is summed with its own eight bytes counted as spaces, then written as six octal
    // digits and a NUL, leaving byte 155 a space.
    std::memset(&block[148], ' ', 8);
    unsigned sum = 0;
    for (unsigned char byte : block)
        sum += byte;
    std::snprintf(&block[148], 8, "%06o", sum);
    return block;
}

std::string Padded(const std::string& data)
{
    // Example: 700 bytes gives 700 % 512 = 188, so 324 zeros follow and the result is 1024 bytes;
    // 512 bytes gives (512 - 0) % 512 = 0 zeros.
    return data + std::string((kTarBlock - data.size() % kTarBlock) % kTarBlock, '\0');
}

// "length key=value\n", the length counting its own digits.
std::string PaxRecord(const std::string& record)
{
    // The length has to include its own decimal digits, so it is recomputed until stable. Example:
    // "path=a" starts at 8, then 1 + 6 + 2 = 9, which then holds, giving "9 path=a\n" of exactly 9
    // bytes.
    std::size_t length = record.size() + 2;
    while (std::to_string(length).size() + record.size() + 2 != length)
        length = std::to_string(length).size() + record.size() + 2;
    return std::to_string(length) + " " + record + "\n";
}

} // namespace

void WriteRawPaxTar(const std::string& path, const std::vector<std::string>& records, const std::string& name, const std::string& content)
{
    std::string pax;
    for (const std::string& record : records)
        pax += PaxRecord(record);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The 'x' block carries the records for the entry that follows it. Two zero blocks mark the
    // end of the archive.
    out << UstarHeader("PaxHeader", pax.size(), 'x') << Padded(pax) << UstarHeader(name, content.size(), '0') << Padded(content)
        << std::string(2 * kTarBlock, '\0');
}

void WriteTar(const std::string& path, const std::vector<TarEntry>& entries, bool gzip)
{
    // The writer converts names from the thread's locale to UTF-8.
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    // uselocale changes only the calling thread's locale, and the previous one is put back after
    // the writer is freed.
    const locale_t previous = ::uselocale(utf8);
    archive* writer = archive_write_new();
    // The restricted pax format adds extended headers only for entries whose fields do not fit
    // plain ustar.
    archive_write_set_format_pax_restricted(writer);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    archive_write_open_filename(writer, path.c_str());
    for (const TarEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.c_str());
        switch (item.kind) {
        case TarEntry::kFile:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size is set in the header, and the kFile branch below writes exactly that many
            // bytes.
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
            break;
        case TarEntry::kFolder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case TarEntry::kSymlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, item.content.c_str());
            break;
        case TarEntry::kHardlink:
            // A hard link names another entry's path through content, and no data is written for
            // it because only kFile writes data.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_hardlink(entry, item.content.c_str());
            break;
        case TarEntry::kDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        }
        // A nonzero mode is applied after the switch, so it replaces the kind's default
        // permissions.
        if (item.mode != 0)
            archive_entry_set_perm(entry, item.mode);
        archive_write_header(writer, entry);
        if (item.kind == TarEntry::kFile)
            archive_write_data(writer, item.content.data(), item.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    ::uselocale(previous);
    ::freelocale(utf8);
}

} // namespace Tobrisk::Testing
