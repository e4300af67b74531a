#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace Tobrisk::UpdateManager::Process {

// Every command the updater runs is an argument vector started without a
// shell; the first element is looked up in PATH when it has no "/".

// Runs the command and waits for it. Returns its exit status, or -1 when it
// could not be started or did not exit normally. When output is given it
// receives what the command wrote to standard output.
int RunAndWait(const std::vector<std::string>& argv, std::string* output = nullptr);

// Starts the command and returns its process id, or -1.
pid_t Start(const std::vector<std::string>& argv);

// Ends a process this program started and collects it.
void Stop(pid_t pid);

// Without waiting: true when the process has ended, collected, with its exit
// status (-1 when it did not exit normally).
bool HasEnded(pid_t pid, int& status);

// Collects the process whenever it ends, from a thread of its own, so that a
// child left running (pkexec holding the helper) never stays a zombie.
void CollectWhenEnded(pid_t pid);

} // namespace Tobrisk::UpdateManager::Process
