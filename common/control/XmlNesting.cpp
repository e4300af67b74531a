#include "XmlNesting.h"

namespace
{
using Size = std::string_view::size_type;

// Past the end of `close` from `from`, or the end of the text.
Size PastEnd(std::string_view text, Size from, std::string_view close)
{
    const Size end = text.find(close, from);
    return end == std::string_view::npos ? text.size() : end + close.size();
}

// Past a markup that is not an element: "<!--" to "-->", "<![CDATA[" to
// "]]>", any other "<!" or "<?" to its '>'.
Size SkipMarkup(std::string_view text, Size at)
{
    if (text.compare(at, 4, "<!--") == 0)
        return PastEnd(text, at + 4, "-->");
    if (text.compare(at, 9, "<![CDATA[") == 0)
        return PastEnd(text, at + 9, "]]>");
    return PastEnd(text, at + 1, ">");
}

// Past the '>' of the start tag at `at`; `empty` tells "<a/>".
Size SkipStartTag(std::string_view text, Size at, bool& empty)
{
    char quote = 0;
    char previous = 0;
    empty = false;
    for (Size i = at + 1; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
        {
            empty = previous == '/';
            return i + 1;
        }
        previous = c;
    }
    return text.size();
}
} // namespace

bool XmlNesting::IsShallow(std::string_view text)
{
    int depth = 0;
    for (Size i = text.find('<'); i != std::string_view::npos; i = text.find('<', i))
    {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '!' || next == '?')
            i = SkipMarkup(text, i);
        else if (next == '/')
        {
            depth = depth > 0 ? depth - 1 : 0;
            i += 2;
        }
        else
        {
            bool empty = false;
            i = SkipStartTag(text, i, empty);
            if (!empty && ++depth > kMaxDepth)
                return false;
        }
    }
    return true;
}

bool XmlNesting::IsShallow(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return false;
    return IsShallow(std::string_view(static_cast<const char*>(bytes.getData()), bytes.getSize()));
}
