/*
 * Runs commands through posix_spawnp, with no shell and this process's environment. Spawn is the
 * one path every start takes, optionally pointing the child's standard output at a descriptor.
 * RunAndWait uses it to capture output through a pipe and then waits. Start, HasEnded,
 * CollectWhenEnded and Stop let a caller look after a child that keeps running. Each child is
 * reaped once, by Wait, by HasEnded or by the detached thread.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// Passing environ lets children inherit this process's variables.
extern char** environ;

namespace Tobrisk::UpdateManager::Process {

namespace {

// The pointers borrow argv's strings, so they are valid only while argv is alive and unchanged,
// which covers the posix_spawnp call.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

pid_t Spawn(const std::vector<std::string>& argv, int outputFd)
{
    // An empty vector yields -1 without starting anything.
    if (argv.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 takes effect in the child only; the parent's standard output is untouched.
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    std::vector<char*> pointers = ArgumentPointers(argv);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than -1, so any non-zero value is mapped to -1.
    return failed != 0 ? -1 : pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal reports -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int RunAndWait(const std::vector<std::string>& argv, std::string* output)
{
    if (output == nullptr) {
        const pid_t pid = Spawn(argv, -1);
        return pid < 0 ? -1 : Wait(pid);
    }
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, which holds only the duplicated standard
    // output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = Spawn(argv, pipeFds[1]);
    // The parent drops its write end, so the read loop sees end-of-file once the child's copies
    // close.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[4096];
    ssize_t n;
    // EINTR retries the read; any other error or end-of-file stops the loop.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            output->append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    // All output is read before waiting, so a child blocked on a full pipe cannot stall the wait.
    return Wait(pid);
}

pid_t Start(const std::vector<std::string>& argv)
{
    return Spawn(argv, -1);
}

bool HasEnded(pid_t pid, int& status)
{
    int raw = 0;
    pid_t ended;
    do
        ended = waitpid(pid, &raw, WNOHANG);
    while (ended < 0 && errno == EINTR);
    // A return of 0 means the child is still running and has not been collected.
    if (ended == 0)
        return false;
    // A waitpid failure is reported as ended, with status -1.
    status = ended == pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

void CollectWhenEnded(pid_t pid)
{
    if (pid > 0)
        std::thread([pid] { Wait(pid); }).detach();
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    Wait(pid);
}

} // namespace Tobrisk::UpdateManager::Process
