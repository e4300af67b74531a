/*
 * Sets the resource folder to the updater's cache folder plus a slash, or leaves it empty when
 * there is none.
 */
#include "Resources.h"

#include "UserFolders.h"

namespace Tobrisk::UpdateManager {

Resources::Resources()
{
    const std::string folder = UserFolders::UpdaterCache();
    if (!folder.empty())
        mResourcesFolder = folder + "/";
}

} // namespace Tobrisk::UpdateManager
