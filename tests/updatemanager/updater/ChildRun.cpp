/*
 * Runs a program as a child process with a chosen environment and waits for it under a watchdog,
 * capturing its stdout and stderr in files in a temporary folder. The argument and environment
 * arrays are built before fork. The parent polls waitpid every 10 ms, calls whileRunning on each
 * round, and kills the child with SIGKILL once the watchdog expires. The output files are read
 * after the child has been reaped.
 */
#include "ChildRun.h"

#include "TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace Tobrisk::Testing {

namespace {
constexpr std::chrono::milliseconds kPollInterval{10};
constexpr int kExecFailed = 127;
} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::map<std::string, std::string>& overrides,
                     std::chrono::milliseconds watchdog, const std::function<void(pid_t)>& whileRunning)
{
    // Everything the child needs is built before fork: the test process has threads.
    std::vector<std::string> argumentTexts = {program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // An inherited variable whose name is overridden is dropped here and appended below, so
        // each name appears once.
        if (overrides.count(text.substr(0, text.find('='))) == 0)
            environmentTexts.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environmentTexts.push_back(name + "=" + value);
    // The char pointers point into the strings above, so those vectors must not change before
    // execve.
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : environmentTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    TempFolder folder;
    const std::string outputPath = folder / "stdout";
    // O_CLOEXEC closes these descriptors at exec, while the dup2 copies on fds 1 and 2 stay open.
    const int outputFd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string errorsPath = folder / "stderr";
    const int errorsFd = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    ChildResult result;
    result.pid = ::fork();
    // If execve fails, the child exits with 127 without running the parent's cleanup.
    if (result.pid == 0) {
        ::dup2(outputFd, STDOUT_FILENO);
        ::dup2(errorsFd, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(kExecFailed);
    }
    ::close(outputFd);
    ::close(errorsFd);
    if (result.pid < 0)
        return result;
    const auto end = std::chrono::steady_clock::now() + watchdog;
    int wstatus = 0;
    // WNOHANG returns 0 while the child still runs, so the loop can check the watchdog.
    while (::waitpid(result.pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            result.timedOut = true;
            ::kill(result.pid, SIGKILL);
            ::waitpid(result.pid, &wstatus, 0);
            break;
        }
        if (whileRunning)
            whileRunning(result.pid);
        std::this_thread::sleep_for(kPollInterval);
    }
    // status is set only for a normal exit; a kill or another signal leaves its default.
    if (!result.timedOut && WIFEXITED(wstatus))
        result.status = WEXITSTATUS(wstatus);
    // Both files are read before the function returns and the folder is removed.
    result.output = ReadFile(outputPath);
    result.errors = ReadFile(errorsPath);
    return result;
}

} // namespace Tobrisk::Testing
