// korvane2-install-helper: installs the updater's packages with the rights it
// was started with (root when started through pkexec).
//
//   korvane2-install-helper --socket PATH --target FOLDER [--idle-exit-ms N]

#include "InstallHelper.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void OnTerminate(int)
{
    Tobrisk::IPC::InstallHelper::RequestStop();
}

int Usage()
{
    std::fputs("usage: korvane2-install-helper --socket PATH --target FOLDER [--idle-exit-ms N]\n", stderr);
    return 2;
}

// The user the helper serves: the one pkexec names when it started us, else
// the user running the helper.
uid_t AllowedUid()
{
    if (const char* pkexecUid = std::getenv("PKEXEC_UID")) {
        char* end = nullptr;
        const unsigned long uid = std::strtoul(pkexecUid, &end, 10);
        if (end != pkexecUid && *end == '\0')
            return static_cast<uid_t>(uid);
    }
    return ::getuid();
}

} // namespace

int main(int argc, char** argv)
{
    Tobrisk::IPC::InstallHelper::Options options;
    options.allowedUid = AllowedUid();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--socket")
            options.socketPath = value;
        else if (name == "--target")
            options.target = value;
        else if (name == "--idle-exit-ms")
            options.idleExit = std::chrono::milliseconds(std::strtol(value.c_str(), nullptr, 10));
        else
            return Usage();
    }
    if (argc % 2 == 0 || options.socketPath.empty() || options.target.empty() || options.target[0] != '/')
        return Usage();
    ::umask(Tobrisk::IPC::InstallHelper::kUmask);
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return Tobrisk::IPC::InstallHelper(options).Serve();
}
