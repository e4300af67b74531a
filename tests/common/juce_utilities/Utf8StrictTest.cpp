/*
 * Runs IsStrictUtf8 over a table of byte strings, each with a label and the verdict it must get.
 * Well-formed text passes, including an empty string and one with a zero byte, and each form the
 * Unicode rules forbid fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utf8Strict.h"

namespace
{
struct Cas
{
    const char* what;
    // A std::string, so a zero byte inside the data still counts; that case is built with an
    // explicit length of 3.
    std::string bytes;
    bool strict;
};
} // namespace

TEST(Utf8Strict, TakesWellFormedTextAndRefusesWhatUnicodeForbids)
{
    const Cas cases[] = {
        {"empty", "", true},
        {"ASCII with a zero byte", std::string("a\0b", 3), true},
        {"two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"overlong two bytes", "\xc0\x8a", false},
        {"overlong three bytes", "\xe0\x80\xaf", false},
        {"overlong four bytes", "\xf0\x80\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte that leads nothing", "\xf5\x80\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"cut short by the end", "ok\xe2\x82", false},
        {"cut short by another character", "\xe2\x82z", false},
        {"Latin-1", "caf\xe9", false},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(IsStrictUtf8(c.bytes), c.strict) << c.what;
}
