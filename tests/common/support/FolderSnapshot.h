#pragma once
#include <map>
#include <string>

// The state of a folder tree: every entry by its path relative to the
// snapshot's top, a file with its bytes, a folder as kFolderMark. Two
// snapshots compare equal when the trees hold the same entries and bytes.
using FolderSnapshot = std::map<std::string, std::string>;

constexpr const char* kFolderMark = "<folder>";

FolderSnapshot TakeSnapshot(const std::string& top);
// One line per entry, for readable failure messages.
std::string Describe(const FolderSnapshot& snapshot);
