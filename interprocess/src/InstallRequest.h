#pragma once

#include <string>
#include <vector>

namespace Tobrisk::IPC::InstallRequest {

// The one request the install helper accepts: "run" followed by the
// installer's argument vector, each element after a zero byte, so that no
// path ever needs quoting and nothing is read by a shell:
//   run \0 installer \0 -verboseR \0 -target \0 <folder> \0 -pkg \0 <package>
constexpr const char* kRunVerb = "run";
constexpr const char* kInstallerCommand = "installer";
constexpr const char* kVerboseOption = "-verboseR";
constexpr const char* kTargetOption = "-target";
constexpr const char* kPackageOption = "-pkg";
constexpr const char* kReplyOk = "ok";
// The helper's name as a server, and the updater's as a client.
constexpr const char* kHelperServerName = "Brindlehook";
constexpr const char* kUpdaterClientName = "updater";

std::vector<std::string> InstallerArguments(const std::string& target, const std::string& package);
std::string Build(const std::string& target, const std::string& package);
// True when message is exactly an install request; gives its two paths.
bool Parse(const std::string& message, std::string& target, std::string& package);

} // namespace Tobrisk::IPC::InstallRequest
