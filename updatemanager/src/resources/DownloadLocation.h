#pragma once

#include <string>

namespace Tobrisk::UpdateManager::DownloadLocation {

// The user's download folder. On Linux this is what `xdg-user-dir DOWNLOAD`
// answers (the desktop's own setting), else the home's "Downloads".
std::string Folder();

// The installer's local name: the decoded last segment of the URL's path,
// with every byte outside [A-Za-z0-9._+-] replaced by "_". Empty, and so
// refused, for "", ".", "..", a segment holding "/" once decoded, or one that
// begins with "." or "-".
std::string FileNameFromUrl(const std::string& url);

// folder + "/" + the file name; empty when the URL gives no acceptable name.
std::string FileFor(const std::string& folder, const std::string& url);

} // namespace Tobrisk::UpdateManager::DownloadLocation
