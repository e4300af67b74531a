/*
 * Builds the record of what the installer reaches outside the process and shares one copy of it
 * across the program. Default derives the mount base from the runtime folder and starts from a
 * pkexec launcher, switching to an already running helper and its target only when both
 * environment variables hold absolute paths. Current builds that default once, under the mutex,
 * and hands out shared pointers to it. SetCurrent swaps in another record, while holders of the
 * previous pointer keep using theirs.
 */
#include "InstallerEnvironment.h"

#include "ExistingHelperLauncher.h"
#include "PkexecHelperLauncher.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Tobrisk::UpdateManager {

namespace {
constexpr const char* kMountName = "/updatemanager";

std::mutex sMutex;
std::shared_ptr<const InstallerEnvironment> sCurrent;
} // namespace

std::string InstallerEnvironment::RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value is ignored, so the mount base is always rooted at an absolute
    // folder.
    if (runtime != nullptr && runtime[0] == '/')
        return runtime;
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    // The error_code overload does not throw, so a failed look-up falls back to "/tmp".
    return error ? std::string("/tmp") : temp.string();
}

InstallerEnvironment InstallerEnvironment::Default()
{
    InstallerEnvironment environment;
    // With XDG_RUNTIME_DIR=/run/user/1000 this gives "/run/user/1000/updatemanager".
    environment.mountBase = RuntimeFolder() + kMountName;
    environment.helperLauncher = std::make_shared<PkexecHelperLauncher>();
    const char* socket = std::getenv(kHelperSocketVariable);
    const char* target = std::getenv(kTargetVariable);
    // If only one of the two is set, or either is relative, the pkexec launcher and the target "/"
    // stay in place.
    if (socket != nullptr && socket[0] == '/' && target != nullptr && target[0] == '/') {
        environment.helperLauncher = std::make_shared<ExistingHelperLauncher>(socket);
        environment.installTarget = target;
    }
    return environment;
}

std::shared_ptr<const InstallerEnvironment> InstallerEnvironment::Current()
{
    std::lock_guard<std::mutex> lock(sMutex);
    // The environment variables are read on the first call only; later calls return the same
    // record until SetCurrent replaces it.
    if (!sCurrent)
        sCurrent = std::make_shared<const InstallerEnvironment>(Default());
    return sCurrent;
}

void InstallerEnvironment::SetCurrent(std::shared_ptr<const InstallerEnvironment> environment)
{
    std::lock_guard<std::mutex> lock(sMutex);
    sCurrent = std::move(environment);
}

} // namespace Tobrisk::UpdateManager
