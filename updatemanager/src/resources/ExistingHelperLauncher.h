#pragma once

#include "IHelperLauncher.h"

#include <string>
#include <utility>

namespace Tobrisk::UpdateManager {

// A helper somebody else started (unprivileged, on a socket of their own,
// for a folder of their own): used as it is, never started from here, so
// choosing it asks for no rights.
class ExistingHelperLauncher : public IHelperLauncher {
public:
    explicit ExistingHelperLauncher(std::string socketPath) : mSocketPath(std::move(socketPath)) {}

    bool EnsureRunning(const std::string&) override { return SocketAnswers(mSocketPath); }
    std::string SocketPath() const override { return mSocketPath; }

private:
    std::string mSocketPath;
};

} // namespace Tobrisk::UpdateManager
