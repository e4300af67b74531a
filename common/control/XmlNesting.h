#pragma once
#include <string_view>

#include <juce_core/juce_core.h>

// JUCE parses XML by recursion, one level of the call stack per level of
// the document: a copied control file nested thousands deep would overflow
// the stack of whatever host thread loads it. Files are measured first, and
// only shallow ones are parsed.
class XmlNesting
{
public:
    // The map files and "configurations.props" are three levels deep at most.
    static constexpr int kMaxDepth = 64;

    // Whether no element of the text lies deeper than kMaxDepth. Comments,
    // declarations and quoted attribute values are skipped as the parser
    // skips them; the markup is ASCII, so any 8-bit encoding reads alike.
    static bool IsShallow(std::string_view text);
    // False also for a file that cannot be read.
    static bool IsShallow(const juce::File& file);
};
