#include "FolderSnapshot.h"

#include "ContenuFichier.h"

#include <filesystem>

FolderSnapshot TakeSnapshot(const std::string& top)
{
    FolderSnapshot snapshot;
    if (!std::filesystem::exists(top))
        return snapshot;
    const std::filesystem::path base(top);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
    {
        // The entries are found under top as spelt: the relative path needs
        // no look at the disk (relative() resolves links, a call per part).
        const std::string relative = entry.path().lexically_relative(base).string();
        if (entry.is_directory())
            snapshot[relative] = kFolderMark;
        else
            snapshot[relative] = ContenuFichier(entry.path());
    }
    return snapshot;
}

std::string Describe(const FolderSnapshot& snapshot)
{
    std::string text;
    for (const auto& [path, content] : snapshot)
        text += path + " = " + content + "\n";
    return text;
}
