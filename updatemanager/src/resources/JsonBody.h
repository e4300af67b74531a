#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <string>

namespace Tobrisk::UpdateManager {

// A JSON text from outside (an answer of the network, a file in the user's
// folders), parsed into a tree: every JSON the updater reads comes through
// here. The tree library parses by recursion, one level of the stack per
// level of nesting, so a text nested deeper than any answer of the resources
// server is refused before parsing rather than allowed to overflow the
// stack; and a text larger than any answer is refused rather than held.
class JsonBody {
public:
    // The resources server's answers are four levels deep.
    static constexpr int kMaxDepth = 64;
    // The answers and the confirm file are a few kilobytes.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // False, with the reason in `error`, for a body that is too deep or not JSON.
    static bool Parse(const std::string& body, boost::property_tree::ptree& tree, std::string& error);
    // The same for a whole file, of which no more than kMaxBytes is read.
    static bool ParseFile(const std::string& path, boost::property_tree::ptree& tree, std::string& error);
    // Whether no object or array lies deeper than kMaxDepth; brackets inside
    // strings do not count.
    static bool IsShallow(const std::string& body);
};

} // namespace Tobrisk::UpdateManager
