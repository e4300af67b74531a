#pragma once

#include <string>

namespace Tobrisk::UpdateManager::UserFolders {

// The user's home: $HOME when set, else the password database; never a
// relative "~". Empty when neither answers.
std::string Home();

// The user's cache root: $XDG_CACHE_HOME when it is an absolute path, else
// the home's ".cache".
std::string Cache();

// The folder of the updater's own under the cache root.
std::string UpdaterCache();

} // namespace Tobrisk::UpdateManager::UserFolders
