#pragma once

#include <string>
#include <vector>

namespace Tobrisk::SharedObject {

// Reads the version of a bundle folder from "<bundle>/Contents/Info.plist"
// (an XML property list, key "CFBundleVersion") and normalises it to three or
// four dotted numbers. False when the bundle has no such version; a fourth
// part that does not read leaves the three-part text in version.
bool GetBundleVersionMac(const std::string& path, std::string& version);

} // namespace Tobrisk::SharedObject

namespace Tobrisk::stlutils {

// Appends every maximal run of text free of the delimiters to tokens.
void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters);

} // namespace Tobrisk::stlutils
