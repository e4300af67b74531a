#pragma once
#include <string_view>

// Whether the bytes are well-formed UTF-8 as Unicode defines it: no overlong
// form, no surrogate, nothing past U+10FFFF, no sequence cut short. JUCE's
// own check lets those through, and its readers then count and step over
// them differently: a text is only given to JUCE as UTF-8 once it passes.
bool IsStrictUtf8(std::string_view bytes);
