#include "FolderSnapshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>

FolderSnapshot TakeSnapshot(const std::string& top)
{
    FolderSnapshot snapshot;
    if (!std::filesystem::exists(top))
        return snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
    {
        const std::string relative = std::filesystem::relative(entry.path(), top).string();
        if (entry.is_directory())
            snapshot[relative] = kFolderMark;
        else
        {
            std::ifstream in(entry.path(), std::ios::binary);
            snapshot[relative] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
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
