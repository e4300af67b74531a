#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>

namespace Tobrisk::IPC {

// The install helper: serves a Unix-domain sequenced-packet socket, accepts
// only the install request from a caller of the allowed user (or root), and
// unpacks the package under its one target folder.
class InstallHelper {
public:
    struct Options {
        std::string socketPath;                        // where to listen
        std::string target;                            // the only folder installs go to
        uid_t allowedUid = 0;                          // the user whose updater may ask
        std::chrono::milliseconds idleExit{60000};     // ends after this long without a request
    };

    explicit InstallHelper(Options options) : mOptions(std::move(options)) {}

    // Serves until idle or stopped; the process's exit status.
    int Serve();
    static void RequestStop() { sStop.store(true); }

    // Handles one received datagram; the reply text ("ok" on success).
    std::string Handle(const std::string& datagram) const;

private:
    bool Listen(int& listener) const;
    void ServeConnection(int connection, std::chrono::steady_clock::time_point& lastActivity) const;
    bool PeerAllowed(int connection) const;
    std::string Install(const std::string& package) const;

    Options mOptions;
    static std::atomic<bool> sStop;
};

} // namespace Tobrisk::IPC
