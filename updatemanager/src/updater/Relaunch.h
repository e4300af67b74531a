#pragma once

#include <string>
#include <vector>

namespace Tobrisk::Updater::Relaunch {

// Ends the logger (its last lines written) and flushes standard output,
// before the process image is replaced or the process exits: neither runs
// the flushes a normal return would.
void EndLogging();

// Replaces the process with the command: the first element is the program's
// path and also its first argument; every element is passed unchanged.
// Returns only when the program could not be started.
void Exec(const std::vector<std::string>& command);

} // namespace Tobrisk::Updater::Relaunch
