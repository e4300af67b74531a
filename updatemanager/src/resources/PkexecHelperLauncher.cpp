#include "PkexecHelperLauncher.h"

#include "IPCClient.h"
#include "InstallRequest.h"
#include "Process.h"

#include <climits>
#include <filesystem>
#include <thread>

namespace Tobrisk::UpdateManager {

namespace {
constexpr std::chrono::milliseconds kPollInterval{100};
}

std::string PkexecHelperLauncher::SocketPath() const
{
    return IPC::IPCClient::SocketPathFor(IPC::InstallRequest::kHelperServerName, true);
}

std::string PkexecHelperLauncher::HelperPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(kHelperName) : (self.parent_path() / kHelperName).string();
}

bool PkexecHelperLauncher::EnsureRunning(const std::string& target)
{
    const std::string socket = SocketPath();
    if (SocketAnswers(socket))
        return true;
    const pid_t pid = Process::Start({kPkexec, HelperPath(), "--socket", socket, "--target", target});
    if (pid < 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + kStartWait;
    while (std::chrono::steady_clock::now() < end) {
        if (SocketAnswers(socket))
            return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

} // namespace Tobrisk::UpdateManager
