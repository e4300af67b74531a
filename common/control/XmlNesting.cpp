#include "XmlNesting.h"

#include <array>

#include "Utf8Strict.h"

namespace
{
using Size = std::string_view::size_type;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The references the subset allows, after their '&'.
constexpr std::array<std::string_view, 5> kNamedReferences = {"amp;", "quot;", "apos;", "lt;", "gt;"};
// The parser's own limits on a numeric reference's digits.
constexpr Size kMaxDecimalDigits = 12;
constexpr Size kMaxHexDigits = 8;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The ASCII characters the parser takes into a tag or attribute name.
bool IsNameChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == ':'
           || c == '.';
}

bool StartsAt(std::string_view text, Size at, std::string_view prefix)
{
    return at <= text.size() && text.substr(at, prefix.size()) == prefix;
}

void SkipSpaces(std::string_view text, Size& at)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
}

// From `at` (just past an opening), past `close`; false when it never comes.
bool SkipPast(std::string_view text, Size& at, std::string_view close)
{
    const Size end = text.find(close, at);
    if (end == std::string_view::npos)
        return false;
    at = end + close.size();
    return true;
}

Size CountWhile(std::string_view text, Size from, bool (*test)(char))
{
    Size n = 0;
    while (from + n < text.size() && test(text[from + n]))
        ++n;
    return n;
}

// Past the reference at `at` (its '&'): a named one, "&#" and decimal digits
// or "&#x" and hex digits, then ';'. Any other would be looked up as an
// entity, whose name runs to the next ';' across quotes and tags.
bool SkipReference(std::string_view text, Size& at)
{
    const Size from = at + 1;
    for (std::string_view name : kNamedReferences)
        if (StartsAt(text, from, name))
        {
            at = from + name.size();
            return true;
        }
    if (!StartsAt(text, from, "#"))
        return false;
    const bool hex = StartsAt(text, from + 1, "x") || StartsAt(text, from + 1, "X");
    const Size first = from + (hex ? 2 : 1);
    const Size digits = CountWhile(text, first, hex ? IsHexDigit : IsDigit);
    if (digits == 0 || digits > (hex ? kMaxHexDigits : kMaxDecimalDigits) || !StartsAt(text, first + digits, ";"))
        return false;
    at = first + digits + 1;
    return true;
}

// Past the quoted attribute value at `at` (its opening quote).
bool SkipQuoted(std::string_view text, Size& at)
{
    const char quote = text[at++];
    while (at < text.size())
    {
        const char c = text[at];
        if (c == quote)
        {
            ++at;
            return true;
        }
        if (c == '\0' || (c == '&' && !SkipReference(text, at)))
            return false;
        if (c != '&')
            ++at;
    }
    return false;
}

bool SkipName(std::string_view text, Size& at)
{
    const Size n = CountWhile(text, at, IsNameChar);
    at += n;
    return n > 0;
}

// Past the start tag at `at` (its '<'): a name, then name="value" pairs,
// then "/>" (`empty`) or '>'.
bool SkipStartTag(std::string_view text, Size& at, bool& empty)
{
    ++at;
    if (!SkipName(text, at))
        return false;
    for (;;)
    {
        SkipSpaces(text, at);
        if (StartsAt(text, at, "/>") || StartsAt(text, at, ">"))
        {
            empty = text[at] == '/';
            at += empty ? 2 : 1;
            return true;
        }
        if (!SkipName(text, at))
            return false;
        SkipSpaces(text, at);
        if (!StartsAt(text, at, "="))
            return false;
        ++at;
        SkipSpaces(text, at);
        if (!(StartsAt(text, at, "\"") || StartsAt(text, at, "'")) || !SkipQuoted(text, at))
            return false;
    }
}

// Before the element: white space, comments and declarations ("<?...?>").
// A document type declaration is not in the subset.
bool SkipProlog(std::string_view text, Size& at)
{
    for (;;)
    {
        SkipSpaces(text, at);
        if (StartsAt(text, at, "<!--"))
        {
            at += 4;
            if (!SkipPast(text, at, "-->"))
                return false;
        }
        else if (StartsAt(text, at, "<?"))
        {
            at += 2;
            if (!SkipPast(text, at, "?>"))
                return false;
        }
        else
            return true;
    }
}

// Through an element's content from `at`, up to the start tag of a child
// (left at its '<') or past end tags until `depth` reaches 0. A declaration
// among the content is what makes the parser loop forever.
bool SkipContent(std::string_view text, Size& at, int& depth)
{
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '\0' || (c == '&' && !SkipReference(text, at)))
            return false;
        if (c != '<')
        {
            if (c != '&')
                ++at;
            continue;
        }
        if (StartsAt(text, at, "</"))
        {
            if (!SkipPast(text, at, ">"))
                return false;
            if (--depth == 0)
                return true;
        }
        else if (StartsAt(text, at, "<!--"))
        {
            at += 4;
            if (!SkipPast(text, at, "-->"))
                return false;
        }
        else if (StartsAt(text, at, "<![CDATA["))
        {
            at += 9;
            if (!SkipPast(text, at, "]]>"))
                return false;
        }
        else
            return at + 1 < text.size() && IsNameChar(text[at + 1]);
    }
    return false;
}
} // namespace

bool XmlNesting::IsSafeToParse(std::string_view text)
{
    if (!IsStrictUtf8(text))
        return false;
    Size at = 0;
    if (!SkipProlog(text, at))
        return false;
    int depth = 0;
    for (;;)
    {
        // At the document's element, then at each child the content holds.
        bool empty = false;
        if (!StartsAt(text, at, "<") || !SkipStartTag(text, at, empty))
            return false;
        if (!empty && ++depth > kMaxDepth)
            return false;
        // What follows the document's element is never parsed.
        if (depth == 0)
            return true;
        if (!SkipContent(text, at, depth))
            return false;
        if (depth == 0)
            return true;
    }
}

bool XmlNesting::IsSafeToParse(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return false;
    const auto* data = static_cast<const char*>(bytes.getData());
    std::string_view text(data, bytes.getSize());
    // The parser reads no text of two bytes or less.
    if (text.size() > 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(data)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(data)))
    {
        // The parser converts such a file whole, its terminating zero included.
        bytes.append("", 1);
        const std::string converted = bytes.toString().toStdString();
        return IsSafeToParse(std::string_view(converted));
    }
    if (StartsAt(text, 0, kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    return IsSafeToParse(text);
}
