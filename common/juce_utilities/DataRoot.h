#pragma once
#include <string>

// Where the plug-in's data lives. On Linux the common application-data folder
// that JUCE names is /opt, which a user cannot write, so the data root is
// $XDG_DATA_HOME (or ~/.local/share) + "/Tobrisk/" + the product folder.
// KORVANE2_DATA_ROOT, when set and not empty, replaces the whole path: tests
// and unusual installations point the plug-in at a folder of their own.
// Every path of the preset library starts from this one resolver.
namespace DataRoot
{
constexpr const char* kMakerFolder = "Tobrisk";
constexpr const char* kOverrideVariable = "KORVANE2_DATA_ROOT";

// The folder that holds the maker folder: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share.
std::string CommonDataFolder();

// The product's data root, joined as text; creates nothing.
std::string ForProduct(const std::string& folderName);
} // namespace DataRoot
