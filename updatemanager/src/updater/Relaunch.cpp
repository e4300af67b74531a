/*
 * Ends logging and replaces the process with a relaunch command.
 */
#include "Relaunch.h"

#include "CLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tobrisk::Updater::Relaunch {

void EndLogging()
{
    CSingleton<CLog>::Destroy();
    std::fflush(nullptr);
}

void Exec(const std::vector<std::string>& command)
{
    if (command.empty())
        return;
    // The pointers refer into command's strings, which live until execv returns or the process is
    // replaced.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    EndLogging();
    ::execv(argv[0], argv.data());
    // errno is copied first because fprintf may change it.
    const int error = errno;
    std::fprintf(stderr, "updater: cannot start %s: %s\n", argv[0], std::strerror(error));
}

} // namespace Tobrisk::Updater::Relaunch
