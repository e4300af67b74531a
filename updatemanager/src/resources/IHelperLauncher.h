#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Makes sure the install helper serves its socket, starting it with
// administrator rights when it does not answer. Tests put in a launcher that
// starts it unprivileged on a temporary socket.
class IHelperLauncher {
public:
    virtual ~IHelperLauncher() = default;
    // True once the helper answers on SocketPath(), serving installs to target.
    virtual bool EnsureRunning(const std::string& target) = 0;
    virtual std::string SocketPath() const = 0;
    // Why the last EnsureRunning failed, when the launcher knows.
    virtual std::string FailureReason() const { return std::string(); }

    // Whether something accepts connections on the socket.
    static bool SocketAnswers(const std::string& path);
};

} // namespace Tobrisk::UpdateManager
