#pragma once

#include <string>

namespace Tobrisk::UpdateManager::UrlText {

// True when the text begins with a scheme followed by "://".
bool HasScheme(const std::string& url);

// The URL with the password of its user information replaced by "***", so
// that a URL can be logged without its credentials.
std::string MaskUserInfo(const std::string& url);

// Percent-encodes everything but the unreserved characters
// (letters, digits, "-", ".", "_", "~"): one path segment of a request.
std::string EncodePathSegment(const std::string& text);

// Percent-encodes control characters, blanks, bytes above 126 and
// % < > { } | \ " ^ `: what a file URL of a local path needs.
std::string EncodeFileUrl(const std::string& text);

} // namespace Tobrisk::UpdateManager::UrlText
