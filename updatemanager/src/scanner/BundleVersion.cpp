/*
 * Reads a bundle's version from its Info.plist and rewrites it as plain dotted numbers.
 * ReadVersionEntry parses the XML with Boost's property tree and takes the string right after the
 * version key. tokenize then splits that string on dots, and ReadNumber turns each part into a
 * bounded number.
 */
#include "BundleVersion.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cctype>
#include <cstdint>

namespace Tobrisk {

namespace {

constexpr const char* kInfoPlist = "/Contents/Info.plist";
constexpr const char* kVersionKey = "CFBundleVersion";
constexpr std::size_t kMaxVersionBytes = 29;
constexpr std::uint64_t kPartLimit = 0xFFFFFFFFu;

// The string that follows the key in the property list's top dictionary.
bool ReadVersionEntry(const std::string& plist, std::string& value)
{
    boost::property_tree::ptree tree;
    try {
        boost::property_tree::read_xml(plist, tree, boost::property_tree::xml_parser::no_comments);
    } catch (const boost::property_tree::ptree_error&) {
        return false;
    }
    const auto dictionary = tree.get_child_optional("plist.dict");
    if (!dictionary)
        return false;
    bool afterKey = false;
    // Only the element directly after the matching key counts: afterKey is recomputed for every
    // child, and anything other than a string in that place ends the search.
    for (const auto& child : *dictionary) {
        if (afterKey) {
            if (child.first != "string")
                return false;
            value = child.second.data();
            return true;
        }
        afterKey = child.first == "key" && child.second.data() == kVersionKey;
    }
    return false;
}

// Leading blanks skipped, then the digits at the start; false without any.
bool ReadNumber(const std::string& part, std::uint64_t& number)
{
    std::size_t position = 0;
    while (position < part.size() && std::isspace(static_cast<unsigned char>(part[position])))
        ++position;
    const std::size_t start = position;
    number = 0;
    while (position < part.size() && part[position] >= '0' && part[position] <= '9') {
        number = number * 10 + static_cast<std::uint64_t>(part[position] - '0');
        // The check runs after each digit, so the value stays at most kPartLimit and the next
        // multiply by ten cannot overflow 64 bits; a longer number fails.
        if (number > kPartLimit)
            return false;
        ++position;
    }
    return position > start;
}

} // namespace

namespace stlutils {

void tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters)
{
    // Runs of delimiters, leading and trailing ones included, yield no empty tokens: "1..2." gives
    // "1" and "2".
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
}

} // namespace stlutils

namespace SharedObject {

bool GetBundleVersionMac(const std::string& path, std::string& version)
{
    std::string value;
    // A text longer than 29 bytes is refused before any splitting.
    if (!ReadVersionEntry(path + kInfoPlist, value) || value.size() > kMaxVersionBytes)
        return false;
    std::vector<std::string> parts;
    stlutils::tokenize(value, parts, ".");
    if (parts.size() < 3)
        return false;
    std::uint64_t numbers[3];
    for (int i = 0; i < 3; ++i)
        if (!ReadNumber(parts[static_cast<std::size_t>(i)], numbers[i]))
            return false;
    version = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." + std::to_string(numbers[2]);
    if (parts.size() > 3) {
        std::uint64_t fourth = 0;
        if (!ReadNumber(parts[3], fourth))
            return false;
        version += "." + std::to_string(fourth);
    }
    return true;
}

} // namespace SharedObject
} // namespace Tobrisk
