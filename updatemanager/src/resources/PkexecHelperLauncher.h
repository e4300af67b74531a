#pragma once

#include "IHelperLauncher.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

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

    // pkexec exits with these when the user cancels or is not allowed.
    static constexpr int kDismissedStatus = 126;
    static constexpr int kNotAuthorisedStatus = 127;

    // The command that starts the helper (its socket and target are added),
    // the socket it serves and how long to wait for it; tests put in
    // stand-ins for pkexec.
    PkexecHelperLauncher();
    PkexecHelperLauncher(std::vector<std::string> command, std::string socketPath, std::chrono::milliseconds startWait);

    // Watches the started command: when it ends before the socket answers,
    // the wait ends at once and FailureReason() says why. It is collected in
    // every case.
    bool EnsureRunning(const std::string& target) override;
    std::string SocketPath() const override { return mSocketPath; }
    std::string FailureReason() const override { return mFailureReason; }

    // The helper installed next to the running program.
    static std::string HelperPath();
    static std::string DefaultSocketPath();

private:
    bool WaitForSocket(pid_t pid);

    std::vector<std::string> mCommand;
    std::string mSocketPath;
    std::chrono::milliseconds mStartWait;
    std::string mFailureReason;
};

} // namespace Tobrisk::UpdateManager
