#pragma once
#include <string>

// Checks of a folder that an archive was unpacked into, shared by the targets
// that unpack (the tar image, the install helper).
namespace FuzzFolders
{
// True when the folder holds nothing, or does not exist.
bool IsEmpty(const std::string& folder);
// Removes what the folder holds, keeping the folder; folders the archive made
// unwritable are opened first.
void Empty(const std::string& folder);
// Fails the run when a symbolic link under the folder, followed to its end
// through any other links, leads outside it.
void CheckLinksInside(const std::string& folder);
} // namespace FuzzFolders
