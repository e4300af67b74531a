#pragma once

#include <string>

namespace Tobrisk {

// Full path of the program image that holds the logger; names the log buffers.
std::string GetDyLibFullPath();

namespace stlutils {
// A copy of text with every occurrence of from replaced by to; the search
// resumes after each inserted text. from must not be empty.
std::string replace_all(const std::string& text, const std::string& from, const std::string& to);
} // namespace stlutils

} // namespace Tobrisk
