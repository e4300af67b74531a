#include "UpdaterCommandLine.h"

namespace Tobrisk::Updater {

UpdaterCommandLine UpdaterCommandLine::Parse(const std::vector<std::string>& arguments)
{
    UpdaterCommandLine line;
    bool relaunchMode = false;
    bool serverExpected = false;
    for (const std::string& argument : arguments) {
        if (relaunchMode) {
            // Stored as given: the command is started from an argument
            // vector, never through a shell, so nothing needs quoting.
            line.relaunch.push_back(argument);
        } else if (line.skuExpected) {
            line.sku = argument;
            line.skuExpected = false;
        } else if (serverExpected) {
            line.server = argument;
            serverExpected = false;
        } else if (argument == kSkuOption) {
            line.skuExpected = true;
        } else if (argument == kServerOption) {
            serverExpected = true;
        } else if (argument == kRelaunchSeparator) {
            relaunchMode = true;
        }
    }
    return line;
}

} // namespace Tobrisk::Updater
