#pragma once
#include <string>

class PluginSpecific;

// Where the library puts what it will not keep in the preset folders but
// must not destroy: stray entries found by the folder repair and stale
// folders found where a new bank, sub-bank or preset is to be created. The
// user can look at them and delete them.
namespace Quarantine
{
constexpr const char* kFolder = "quarantine";

// Moves the root-relative entry into the quarantine folder under a name that
// is not yet taken there. 0, or the file interface's failure status.
int MoveAside(const PluginSpecific* names, const std::string& relativePath);

// When the root-relative folder exists and holds anything, moves it aside:
// a new folder is never made by reusing one with content. 0 when the place
// is free afterwards. A folder that holds presets (a bank or sub-bank that
// lost its name file) is the user's: it is left where it is, and the place
// is refused (CCPFileIO::kErrFailed).
int ClearPlaceFor(const PluginSpecific* names, const std::string& relativeFolder);
} // namespace Quarantine
