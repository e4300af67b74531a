#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Tobrisk::UpdateManager {

// A JSON body from the network, parsed into a tree. The tree library parses
// by recursion, one level of the stack per level of nesting, so a body
// nested deeper than any answer of the resources server is refused before
// parsing rather than allowed to overflow the stack.
class JsonBody {
public:
    // The resources server's answers are four levels deep.
    static constexpr int kMaxDepth = 64;

    // False, with the reason in `error`, for a body that is too deep or not JSON.
    static bool Parse(const std::string& body, boost::property_tree::ptree& tree, std::string& error);
    // Whether no object or array lies deeper than kMaxDepth; brackets inside
    // strings do not count.
    static bool IsShallow(const std::string& body);
};

} // namespace Tobrisk::UpdateManager
