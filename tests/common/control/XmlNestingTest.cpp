/*
 * Checks XmlNesting::IsSafeToParse against a table of texts that it must accept or refuse before
 * the XML parser sees them. The depth limit kMaxDepth is probed with nested <a> elements inside an
 * outer <m>, and the other rows cover entities, declarations, quoting, zero bytes and malformed
 * UTF-8.
 */
#include <string>

#include <gtest/gtest.h>

#include "XmlNesting.h"

namespace
{
std::string Repeat(const std::string& piece, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

struct Case
{
    const char* what;
    std::string text;
    bool safe;
};
} // namespace

// Each refused row is a text the parser would overflow its stack on, loop
// on forever, or reject anyway; each accepted row is a form a well-made
// control file may take.
TEST(XmlNesting, AcceptsPlainFilesAndRefusesWhatTheParserCannotSurvive)
{
    // kMaxDepth openings with no closings; placed after <m> and <a>, they go past the limit.
    const std::string deep = Repeat("<a>", XmlNesting::kMaxDepth);
    // nested(n) gives n opening tags then n closing tags; inside <m> that makes n + 1 levels, so n
    // = kMaxDepth - 1 is exactly the limit.
    auto nested = [](int levels) { return Repeat("<a>", levels) + Repeat("</a>", levels); };
    // The zero-byte row passes its length, 11, so that the embedded zero is kept; a plain literal
    // would end at it.
    const Case cases[] = {
        {"as written", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<map name=\"A\" id=\"0\">\n  <map name=\"map\">\n"
                       "    <control type=\"cc\" id=\"7\">\n      <entry param=\"2\" min=\"0.0\" max=\"1.0\"/>\n"
                       "    </control>\n  </map>\n</map>\n",
         true},
        {"comments, declarations, CDATA and references",
         "<!-- c --><?p x?>\n<m a='1&amp;&lt;&#233;&#xE9;' b=\"'\">t &quot;<!-- <a> --><![CDATA[<?p?>&x]]><e/></m>"
         "<?after?>&junk",
         true},
        {"deepest allowed", "<m>" + nested(XmlNesting::kMaxDepth - 1) + "</m>", true},
        {"one level deeper", "<m>" + nested(XmlNesting::kMaxDepth) + "</m>", false},
        {"deep behind an entity that spans quotes", "<m><a b=\"&x\"y;\">" + Repeat("<a b=\"&x\"\"y;\">", 100000),
         false},
        {"unknown entity in text", "<m>&x;</m>", false},
        {"overlong numeric reference", "<m>&#1234567890123;</m>", false},
        {"document type", "<!DOCTYPE m [<!ENTITY a \"&aa;\">]><m>&a;</m>", false},
        {"declaration then text inside an element", "<m><n><?p?>x</n></m>", false},
        {"declaration inside an element", "<m><?p?><n/></m>", false},
        {"value without quotes", "<m><a b=c\">" + deep + "\"</m>", false},
        {"zero byte", std::string("<m>\0<a></m>", 11), false},
        {"not UTF-8 around a declaration in a value",
         "<m><c t=\"\xbe\xbe<?xml\xbe\xbe\" id=\"7\"><e p=\"0\"/>\xcc\xcc\xcc</c></m>", false},
        {"unclosed", "<m><n>", false},
        {"no element", "<?xml version=\"1.0\"?> text", false},
    };
    // Each row is checked on its own, and a failure message names the row.
    for (const Case& c : cases)
        EXPECT_EQ(XmlNesting::IsSafeToParse(c.text), c.safe) << c.what;
}
