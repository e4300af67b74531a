/*
 * Every outside JSON text passes through the same gate. Parse first refuses a body over kMaxBytes,
 * then makes a cheap scan for nesting deeper than kMaxDepth. Only after both checks does it hand
 * the text to the recursive Boost parser, whose exception is turned into false plus a message.
 * ParseFile reads at most one byte past the limit and passes what it read to Parse, so files meet
 * the same checks.
 */
#include "JsonBody.h"

#include <boost/property_tree/json_parser.hpp>

#include <fstream>
#include <sstream>
#include <vector>

namespace Tobrisk::UpdateManager {

bool JsonBody::IsShallow(const std::string& body)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Only brackets outside strings count; a backslash makes the next character literal, so "\""
    // does not end a string.
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With kMaxDepth at 64, the 65th unclosed opening bracket returns false at once,
            // without scanning the rest.
            if (++depth > kMaxDepth)
                return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closing bracket at depth zero is not counted, so depth never goes below
            // zero.
            --depth;
        }
    }
    return true;
}

bool JsonBody::Parse(const std::string& body, boost::property_tree::ptree& tree, std::string& error)
{
    // The size is checked before the scan, so an oversized body is never walked.
    if (body.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    if (!IsShallow(body)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    std::istringstream in(body);
    try {
        // The depth is already known to be bounded here, so the parser's recursion stays within
        // kMaxDepth levels.
        boost::property_tree::read_json(in, tree);
    } catch (const boost::property_tree::json_parser_error& parseError) {
        error = parseError.what();
        return false;
    }
    return true;
}

} // namespace Tobrisk::UpdateManager

namespace Tobrisk::UpdateManager {

bool JsonBody::ParseFile(const std::string& path, boost::property_tree::ptree& tree, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // One byte more than allowed tells a file at the bound from a larger one.
    std::vector<char> text(kMaxBytes + 1);
    // A file shorter than the buffer sets eof and fail but not bad, so only a real read error is
    // refused here.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    // Only the gcount bytes actually read are passed on; a file of 1048577 bytes or more arrives
    // as exactly 1048577 bytes, which Parse refuses as too large.
    return Parse(std::string(text.data(), static_cast<std::size_t>(in.gcount())), tree, error);
}

} // namespace Tobrisk::UpdateManager
