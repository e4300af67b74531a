#include "SuppressionDossier.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "CCPFileIO.h"
#include "PresetPaths.h"
#include "Quarantine.h"

namespace fs = std::filesystem;

namespace
{
bool EstLien(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Whether a folder between the data root and the entry is a link.
bool PasseParUnLien(const PluginSpecific* names, const std::string& relative)
{
    fs::path walked(PresetPaths::Absolute(names, std::string()));
    const fs::path steps(relative);
    for (auto step = steps.begin(); step != steps.end(); ++step)
    {
        walked /= *step;
        if (std::next(step) != steps.end() && EstLien(walked))
            return true;
    }
    return false;
}

// A hidden sibling name not yet taken.
fs::path Cachette(const fs::path& folder)
{
    const std::string stem = PresetPaths::kDeletePrefix + folder.filename().string();
    fs::path candidate = folder.parent_path() / stem;
    std::error_code error;
    for (int n = 0; fs::exists(fs::symlink_status(candidate, error)); ++n)
        candidate = folder.parent_path() / (stem + "-" + std::to_string(n));
    return candidate;
}
bool Modifiable(const fs::path& folder)
{
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Whether this process may remove every entry below the folder: a folder it
// cannot write (a bank made read-only) would stop the removal half-way, with
// part of the presets gone.
bool ToutSupprimable(const fs::path& folder)
{
    if (!Modifiable(folder))
        return false;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error) && !Modifiable(it->path()))
            return false;
    return !error;
}
} // namespace

int SuppressionDossier::Supprime(const PluginSpecific* names, const std::string& relativeFolder)
{
    if (PasseParUnLien(names, relativeFolder))
        return CCPFileIO::kErrFailed;
    const fs::path folder(PresetPaths::Absolute(names, relativeFolder));
    if (EstLien(folder))
        return Quarantine::MoveAside(names, relativeFolder);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return CCPFileIO::kErrFailed;
    if (!ToutSupprimable(folder))
        return CCPFileIO::kErrFailed;
    const fs::path hidden = Cachette(folder);
    fs::rename(folder, hidden, error);
    if (error)
        return CCPFileIO::kErrFailed;
    // remove_all removes links themselves, never what they point at.
    fs::remove_all(hidden, error);
    if (!error)
        return CCPFileIO::kOk;
    // What could not be removed goes back under its name rather than stay
    // hidden, where the user would never see it again.
    std::error_code back;
    fs::rename(hidden, folder, back);
    return CCPFileIO::kErrFailed;
}
