#pragma once
#include <string>

class PluginSpecific;

// Deleting a bank, sub-bank or preset folder. The folder is first renamed to
// a hidden sibling, so that a process killed half-way leaves either the whole
// folder or nothing the scan lists (the hidden rest is removed by the next
// scan); its content is then removed without following any symbolic link, so
// a link planted in the library never takes what it points at with it.
namespace SuppressionDossier
{
// 0, or CCPFileIO::kErrFailed. A folder reached through a symbolic link is
// refused; a link standing in the folder's place is moved to the quarantine
// folder, its target untouched. A folder this process cannot empty (one of
// its folders is read-only) is refused before anything is removed.
int Supprime(const PluginSpecific* names, const std::string& relativeFolder);
} // namespace SuppressionDossier
