#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace Tobrisk::IPC {

// The install helper: serves a Unix-domain sequenced-packet socket, accepts
// only the install request from a caller of the allowed user (or root), and
// installs the package under its one target folder, all or nothing. The
// package arrives as an open file descriptor with the request: the helper
// reads it with the rights of whoever opened it and never opens a caller's
// path with its own. Only a well-formed, accepted request keeps it alive.
// Connections are served side by side, each dropped when it sends nothing
// for kReadDeadline; at start the helper first undoes what a killed install
// left in the target and removes the work folders killed runs left.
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
    // How long a connection may stay silent, before its first request or
    // after a reply.
    static constexpr std::chrono::milliseconds kReadDeadline{3000};
    // The largest package copied: the copy goes to the helper's own disk.
    static constexpr off_t kMaxPackageBytes = off_t{4} << 30;
    // The helper's own umask, whatever its caller's: with the write bits of
    // group and others stripped from every entry, nothing installed is
    // writable by anyone but its owner.
    static constexpr mode_t kUmask = 022;
    // Where the package's copies are made, one folder per install.
    static constexpr const char* kWorkFolderParent = "/tmp";
    static constexpr const char* kWorkFolderPrefix = "korvane2-install-";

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
    struct Connection {
        int fd;
        std::chrono::steady_clock::time_point deadline;
    };

    void CleanUpAtStart() const;
    bool Listen(int& listener) const;
    void Accept(int listener, std::vector<Connection>& connections) const;
    // Serves one datagram; false when the connection is over.
    bool ServeConnection(int connection, std::chrono::steady_clock::time_point& lastActivity) const;
    bool PeerAllowed(int connection) const;
    std::string Install(int packageFd) const;

    Options mOptions;
    static std::atomic<bool> sStop;
};

} // namespace Tobrisk::IPC
