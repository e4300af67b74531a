/*
 * Small text helpers for URLs used in requests and logs: checking for a scheme, hiding a password
 * before a URL is logged, and percent-encoding with two different sets of kept characters. All of
 * them work byte by byte and share one hex escaper.
 */
#include "UrlText.h"

#include <cctype>
#include <cstring>

namespace Tobrisk::UpdateManager::UrlText {

namespace {

constexpr const char* kSchemeSeparator = "://";
constexpr const char* kMaskedPassword = "***";
constexpr const char* kFileUrlEscaped = "%<>{}|\\\"^`";

bool IsAsciiAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Writes one byte as "%" and two uppercase hex digits, high nibble first: 0xE9 gives "%E9", a
// blank gives "%20".
void AppendEscaped(std::string& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

} // namespace

bool HasScheme(const std::string& url)
{
    const std::string::size_type separator = url.find(kSchemeSeparator);
    if (separator == std::string::npos || separator == 0 || !IsAsciiAlpha(static_cast<unsigned char>(url[0])))
        return false;
    for (std::string::size_type i = 1; i < separator; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

std::string MaskUserInfo(const std::string& url)
{
    const std::string::size_type separator = url.find(kSchemeSeparator);
    // Without "://" the text from its start up to the first "/", "?" or "#" is read as the
    // authority.
    const std::string::size_type authorityStart = separator == std::string::npos ? 0 : separator + 3;
    const std::string::size_type authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority = url.substr(authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    const std::string::size_type at = authority.rfind('@');
    if (at == std::string::npos)
        return url;
    const std::string userInfo = authority.substr(0, at);
    const std::string user = userInfo.substr(0, userInfo.find(':'));
    return url.substr(0, authorityStart) + user + ":" + kMaskedPassword + url.substr(authorityStart + at);
}

std::string EncodePathSegment(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string EncodeFileUrl(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c > 126 || std::strchr(kFileUrlEscaped, ch) != nullptr)
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

} // namespace Tobrisk::UpdateManager::UrlText
