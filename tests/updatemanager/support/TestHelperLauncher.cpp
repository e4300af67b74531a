#include "TestHelperLauncher.h"

#include "Process.h"
#include "WaitFor.h"

#include <archive.h>
#include <archive_entry.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/sysmacros.h>

namespace Tobrisk::Testing {

TestHelperLauncher::~TestHelperLauncher()
{
    UpdateManager::Process::Stop(mPid);
}

bool TestHelperLauncher::EnsureRunning(const std::string& target)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (SocketAnswers(mSocketPath))
        return true;
    UpdateManager::Process::Stop(mPid);
    mPid = UpdateManager::Process::Start({KORVANE2_INSTALL_HELPER, "--socket", mSocketPath, "--target", target, "--idle-exit-ms", "20000"});
    ++mStarts;
    return mPid > 0 && WaitFor([this] { return SocketAnswers(mSocketPath); });
}

void TestHelperLauncher::Kill()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mPid <= 0)
        return;
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, nullptr, 0);
    mPid = -1;
}

void WriteTar(const std::string& path, const std::vector<TarEntry>& entries, bool gzip)
{
    archive* writer = archive_write_new();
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
        archive_write_header(writer, entry);
        if (item.kind == TarEntry::kFile)
            archive_write_data(writer, item.content.data(), item.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

} // namespace Tobrisk::Testing
