/*
 * Builds and checks the install helper's one request. Build joins the verb and the installer's
 * arguments with zero bytes. Parse splits on zero bytes and accepts only that exact shape with two
 * absolute paths.
 */
#include "InstallRequest.h"

#include <algorithm>

namespace Tobrisk::IPC::InstallRequest {

std::vector<std::string> InstallerArguments(const std::string& target, const std::string& package)
{
    return {kInstallerCommand, kVerboseOption, kTargetOption, target, kPackageOption, package};
}

std::string Build(const std::string& target, const std::string& package)
{
    std::string message = kRunVerb;
    for (const std::string& argument : InstallerArguments(target, package)) {
        message += '\0';
        message += argument;
    }
    return message;
}

bool Parse(const std::string& message, std::string& target, std::string& package)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        // Every zero byte splits, so "run\0a" gives "run" and "a", and a trailing zero adds an
        // empty last part.
        const std::string::size_type zero = message.find('\0', start);
        parts.push_back(message.substr(start, zero == std::string::npos ? std::string::npos : zero - start));
        if (zero == std::string::npos)
            break;
        start = zero + 1;
    }
    if (parts.size() != 7 || parts[0] != kRunVerb)
        return false;
    // Because the expected vector is rebuilt from the message's own paths, only the fixed elements
    // really get compared: the command and the three options.
    const std::vector<std::string> expected = InstallerArguments(parts[4], parts[6]);
    if (!std::equal(expected.begin(), expected.end(), parts.begin() + 1))
        return false;
    // Both paths must start with '/'.
    if (parts[4].empty() || parts[6].empty() || parts[4][0] != '/' || parts[6][0] != '/')
        return false;
    target = parts[4];
    package = parts[6];
    return true;
}

} // namespace Tobrisk::IPC::InstallRequest
