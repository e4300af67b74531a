/*
 * Checks a folder that an archive was unpacked into: whether it is empty, how to empty it, and
 * whether any symbolic link under it resolves outside it. Every filesystem call reports through an
 * error_code and is never thrown, so each check quietly gives up on an error; IsEmpty counts an
 * error, such as a missing folder, as empty.
 */
#include "FuzzFolders.h"

#include <filesystem>
#include <system_error>

#include "FuzzParts.h"

namespace fs = std::filesystem;

namespace
{
bool Inside(const fs::path& path, const fs::path& folder)
{
    const std::string p = path.string(), f = folder.string();
    // A plain prefix test is not enough: the next character must be '/', so "/a/bc" is not inside
    // "/a/b".
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}
} // namespace

namespace FuzzFolders
{
bool IsEmpty(const std::string& folder)
{
    std::error_code error;
    return fs::is_empty(folder, error) || error;
}

void Empty(const std::string& folder)
{
    std::error_code error;
    // Owner rights are added to every folder before the removal so that remove_all can enter
    // folders the archive left unreadable; links are skipped so that no folder they point at has
    // its rights changed.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_symlink(error) && it->is_directory(error))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        fs::remove_all(entry.path(), error);
}

void CheckLinksInside(const std::string& folder)
{
    std::error_code error;
    // Both sides of the comparison are resolved paths, so a link to "/tmp/x/../y" is judged by
    // where it really ends.
    const fs::path top = fs::canonical(folder, error);
    if (error)
        return;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (!it->is_symlink(error))
            continue;
        // A loop of links resolves to nothing: it leads nowhere, outside included.
        std::error_code resolution;
        const fs::path last = fs::weakly_canonical(it->path(), resolution);
        FuzzParts::Check(resolution || Inside(last, top), "no link unpacked leads outside the folder");
    }
}
} // namespace FuzzFolders
