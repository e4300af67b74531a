#pragma once

#include "IHelperLauncher.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tobrisk::UpdateManager {

// What the installer reaches outside the process, gathered in one record so
// that tests can point it at temporary folders and stand-in commands.
struct InstallerEnvironment {
    // Set together, they point the updater at an install helper already
    // serving that socket and the folder it installs under (a test, or a
    // staging install), instead of starting the system's helper.
    static constexpr const char* kHelperSocketVariable = "KORVANE2_INSTALL_HELPER_SOCKET";
    static constexpr const char* kTargetVariable = "KORVANE2_INSTALL_TARGET";

    // Images are unpacked into fresh private folders named from this base
    // ("<runtime folder>/updatemanager", then "-1", "-2" and so on).
    std::string mountBase;
    // The folder packages are installed under.
    std::string installTarget = "/";
    // Opens a folder for the user and returns when done with it.
    std::vector<std::string> openCommand = {"xdg-open"};
    std::shared_ptr<IHelperLauncher> helperLauncher;
    // Finite, so that a helper that never answers cannot hold the install
    // thread for ever.
    std::uint32_t helperReplyTimeoutMs = 600000;
    int helperAttempts = 5;
    std::chrono::milliseconds helperRetryPause{100};

    static std::shared_ptr<const InstallerEnvironment> Current();
    static void SetCurrent(std::shared_ptr<const InstallerEnvironment> environment);
    static InstallerEnvironment Default();
    // $XDG_RUNTIME_DIR when set, else the temporary folder.
    static std::string RuntimeFolder();
};

} // namespace Tobrisk::UpdateManager
