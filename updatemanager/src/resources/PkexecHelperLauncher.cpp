/*
 * Gets the privileged install helper running and waits until its socket answers. EnsureRunning
 * reuses a helper that already answers; otherwise it appends the socket and target to the
 * configured command and starts it. WaitForSocket then polls both the socket and the child every
 * 100 ms until the start wait runs out. The outcome's explanation is kept in mFailureReason, which
 * is cleared on each call and read through FailureReason.
 */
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

// By default pkexec runs the helper found next to this program, on the default socket, with 120
// seconds to answer.
PkexecHelperLauncher::PkexecHelperLauncher() : PkexecHelperLauncher({kPkexec, HelperPath()}, DefaultSocketPath(), kStartWait) {}

PkexecHelperLauncher::PkexecHelperLauncher(std::vector<std::string> command, std::string socketPath, std::chrono::milliseconds startWait)
    : mCommand(std::move(command)), mSocketPath(std::move(socketPath)), mStartWait(startWait)
{
}

std::string PkexecHelperLauncher::DefaultSocketPath()
{
    return IPC::IPCClient::SocketPathFor(IPC::InstallRequest::kHelperServerName, true);
}

std::string PkexecHelperLauncher::HelperPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, the bare helper name is passed on instead of a full
    // path.
    return error ? std::string(kHelperName) : (self.parent_path() / kHelperName).string();
}

bool PkexecHelperLauncher::EnsureRunning(const std::string& target)
{
    mFailureReason.clear();
    // A helper that already answers is reused as it is; the target given here is not passed to it.
    if (SocketAnswers(mSocketPath))
        return true;
    std::vector<std::string> command = mCommand;
    // The default then runs, for example, pkexec <program folder>/korvane2-install-helper --socket
    // <socket> --target /.
    for (const std::string& argument : {std::string("--socket"), mSocketPath, std::string("--target"), target})
        command.push_back(argument);
    const pid_t pid = Process::Start(command);
    if (pid < 0) {
        mFailureReason = "the administrator rights could not be asked for (" + mCommand.front() + " did not start)";
        return false;
    }
    return WaitForSocket(pid);
}

bool PkexecHelperLauncher::WaitForSocket(pid_t pid)
{
    // The steady clock keeps the deadline unaffected by changes to the wall clock.
    const auto end = std::chrono::steady_clock::now() + mStartWait;
    while (std::chrono::steady_clock::now() < end) {
        // The socket is checked before the child's state, so a helper that answers counts as
        // started.
        if (SocketAnswers(mSocketPath)) {
            // pkexec lives as long as the helper it started.
            Process::CollectWhenEnded(pid);
            return true;
        }
        int status = 0;
        // HasEnded collects the child; its status is -1 when it was ended by a signal.
        if (Process::HasEnded(pid, status)) {
            if (status == kDismissedStatus)
                mFailureReason = "the administrator password was not given";
            else if (status == kNotAuthorisedStatus)
                mFailureReason = "this user may not install with administrator rights";
            else
                mFailureReason = "the install helper ended at once (status " + std::to_string(status) + ")";
            return false;
        }
        // With the default 120 s wait, this gives about 1200 checks.
        std::this_thread::sleep_for(kPollInterval);
    }
    mFailureReason = "the install helper did not start in time";
    // On time-out the child is sent SIGTERM and collected, so no zombie is left behind.
    Process::Stop(pid);
    return false;
}

} // namespace Tobrisk::UpdateManager
