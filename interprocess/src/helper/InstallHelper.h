#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>

namespace Tobrisk::IPC {

// The install helper: serves a Unix-domain sequenced-packet socket, accepts
// only the install request from a caller of the allowed user (or root), and
// installs the package under its one target folder, all or nothing. The
// package arrives as an open file descriptor with the request: the helper
// reads it with the rights of whoever opened it and never opens a caller's
// path with its own. Only a well-formed, accepted request keeps it alive.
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

    static constexpr int kNoPackage = -1;

    // What one datagram gets: the reply text ("ok" on success) and whether
    // it was a request worth staying alive for.
    struct Answer {
        std::string text;
        bool accepted = false;
    };

    // Handles one received datagram and the package descriptor that came
    // with it (the caller keeps and closes it); the reply text.
    std::string Handle(const std::string& datagram, int packageFd = kNoPackage) const { return Respond(datagram, packageFd).text; }
    Answer Respond(const std::string& datagram, int packageFd) const;

private:
    bool Listen(int& listener) const;
    void ServeConnection(int connection, std::chrono::steady_clock::time_point& lastActivity) const;
    bool PeerAllowed(int connection) const;
    std::string Install(int packageFd) const;

    Options mOptions;
    static std::atomic<bool> sStop;
};

} // namespace Tobrisk::IPC
