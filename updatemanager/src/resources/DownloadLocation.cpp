/*
 * Picks where a download is saved. The folder comes from the xdg-user-dir command, with a
 * home-based fallback. The name is the URL's last path segment, decoded and reduced to a small set
 * of bytes.
 */
#include "DownloadLocation.h"

#include "Process.h"
#include "UserFolders.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>

namespace Tobrisk::UpdateManager::DownloadLocation {

namespace {
constexpr const char* kUserDirCommand = "xdg-user-dir";
constexpr const char* kDownloadKey = "DOWNLOAD";
constexpr const char* kFallbackFolder = "/Downloads";

bool IsKept(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '+' || c == '-';
}
} // namespace

std::string Folder()
{
    const std::string home = UserFolders::Home();
    std::string answer;
    if (Process::RunAndWait({kUserDirCommand, kDownloadKey}, &answer) == 0) {
        // Trailing newlines and slashes go first, so the answer "/home/u/\n" equals a home of
        // "/home/u" and leads to the fallback.
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '/'))
            answer.pop_back();
        // The command answers the home itself when no download folder is set.
        if (!answer.empty() && answer[0] == '/' && answer != home)
            return answer;
    }
    // With no home known there is no folder at all, only an empty string.
    return home.empty() ? std::string() : home + kFallbackFolder;
}

std::string FileNameFromUrl(const std::string& url)
{
    // The raw path: after the authority, before any query or fragment. The
    // segment is cut before decoding, so that an encoded "/" stays inside it
    // and is refused below.
    const std::string::size_type scheme = url.find("://");
    // Without "://" the whole text is taken as the path, so "host/dir/app.run" still yields
    // "app.run". With a scheme but no "/" after the authority there is no name.
    const std::string::size_type pathStart = scheme == std::string::npos ? 0 : url.find('/', scheme + 3);
    if (pathStart == std::string::npos)
        return std::string();
    const std::string::size_type pathEnd = url.find_first_of("?#", pathStart);
    const std::string path = url.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    const std::string::size_type slash = path.rfind('/');
    const std::string encoded = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string segment;
    try {
        Poco::URI::decode(encoded, segment);
    } catch (const Poco::Exception&) {
        return std::string();
    }
    if (segment.empty() || segment == "." || segment == ".." || segment.find('/') != std::string::npos || segment[0] == '.' || segment[0] == '-')
        return std::string();
    for (char& c : segment)
        if (!IsKept(c))
            c = '_';
    return segment;
}

std::string FileFor(const std::string& folder, const std::string& url)
{
    const std::string name = FileNameFromUrl(url);
    return name.empty() ? std::string() : folder + "/" + name;
}

} // namespace Tobrisk::UpdateManager::DownloadLocation
