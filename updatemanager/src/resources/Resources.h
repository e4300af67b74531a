#pragma once

#include "CSingleton.h"

#include <string>
#include <vector>

namespace Tobrisk::UpdateManager {

// Process-wide holder of the folder where resource files (release notes) go.
class Resources : public CSingleton<Resources> {
public:
    // Starts with the updater's own folder under the user's cache root, with
    // its separator, so that "temp" appended to it names a folder inside it.
    Resources();
    virtual ~Resources() = default;

    std::vector<std::string> mStrings;
    std::string mResourcesFolder;
};

} // namespace Tobrisk::UpdateManager
