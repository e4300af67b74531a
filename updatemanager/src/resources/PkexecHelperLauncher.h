#pragma once

#include "IHelperLauncher.h"

#include <chrono>

namespace Tobrisk::UpdateManager {

// Where the system would bless a privileged helper, Linux asks the user for
// an administrator's password through pkexec, which starts our helper as root
// on the system socket; the helper serves only the user who started it.
class PkexecHelperLauncher : public IHelperLauncher {
public:
    static constexpr const char* kPkexec = "pkexec";
    static constexpr const char* kHelperName = "korvane2-install-helper";
    // Long enough for the user to type a password.
    static constexpr std::chrono::seconds kStartWait{120};

    bool EnsureRunning(const std::string& target) override;
    std::string SocketPath() const override;

    // The helper installed next to the running program.
    static std::string HelperPath();
};

} // namespace Tobrisk::UpdateManager
