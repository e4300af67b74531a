#pragma once
#include <string_view>

#include <juce_core/juce_core.h>

// JUCE's XML parser trusts its input. It recurses once per level of the
// document, so a copied control file nested thousands deep overflows the
// stack of whatever host thread loads it; it expands the entities of a
// document type declaration by unbounded recursion, and may read the files
// the declaration names; and it loops forever on a processing instruction
// inside an element that text follows. On bytes that are not UTF-8 it counts
// characters one way and steps over them another, and can walk past the
// text's end and never stop. Files are read through a strict
// subset of XML first, and only texts inside that subset are parsed.
class XmlNesting
{
public:
    // The map files and "configurations.props" are three levels deep at most.
    static constexpr int kMaxDepth = 64;

    // Whether the parser may be given the text: well-formed UTF-8 holding
    // optional declarations and
    // comments, then one element, no deeper than kMaxDepth, whose tags are
    // plain ASCII names with quoted attribute values, whose references are
    // the predefined and numeric ones only, and whose content holds text,
    // comments, CDATA sections and elements. What follows the element is
    // never parsed. Every text our writers produce is inside the subset;
    // anything outside it is one the parser would reject, or one that no
    // control file needs.
    static bool IsSafeToParse(std::string_view text);
    // The file's bytes as the parser reads them (a byte order mark honoured,
    // UTF-16 converted); false also for a file that cannot be read.
    static bool IsSafeToParse(const juce::File& file);
};
