#include "JsonBody.h"

#include <boost/property_tree/json_parser.hpp>

#include <sstream>

namespace Tobrisk::UpdateManager {

bool JsonBody::IsShallow(const std::string& body)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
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
            if (++depth > kMaxDepth)
                return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool JsonBody::Parse(const std::string& body, boost::property_tree::ptree& tree, std::string& error)
{
    if (!IsShallow(body)) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    std::istringstream in(body);
    try {
        boost::property_tree::read_json(in, tree);
    } catch (const boost::property_tree::json_parser_error& parseError) {
        error = parseError.what();
        return false;
    }
    return true;
}

} // namespace Tobrisk::UpdateManager
