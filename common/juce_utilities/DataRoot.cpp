/*
 * Resolves the data root from the environment. A non-empty override wins outright. Otherwise the
 * root is the XDG data home, and the home folder behind it comes from HOME or the user's passwd
 * entry.
 */
#include "DataRoot.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    // A service started without HOME still has a passwd entry.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/tmp";
}
} // namespace

std::string DataRoot::CommonDataFolder()
{
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return xdg;
    return HomeFolder() + "/.local/share";
}

std::string DataRoot::ForProduct(const std::string& folderName)
{
    const std::string overridden = Environment(kOverrideVariable);
    if (!overridden.empty())
        return overridden;
    // With XDG_DATA_HOME unset and HOME /home/u, product folder X gives
    // /home/u/.local/share/Tobrisk/X.
    return CommonDataFolder() + "/" + kMakerFolder + "/" + folderName;
}
