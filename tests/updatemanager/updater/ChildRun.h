#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tobrisk::Testing {

// What became of one program run.
struct ChildResult {
    pid_t pid = -1;
    int status = -1;        // exit status; -1 when it did not exit normally
    bool timedOut = false;  // the watchdog killed it
    std::string output;     // its standard output
    std::string errors;     // its standard error
};

// Runs the program with the given arguments and the test's environment
// changed by overrides, under a watchdog; whileRunning is called every few
// milliseconds with the child's id until it ends.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::map<std::string, std::string>& overrides,
                     std::chrono::milliseconds watchdog, const std::function<void(pid_t)>& whileRunning = {});

} // namespace Tobrisk::Testing
