#include "HttpResourceClient.h"

#include "CLog.h"

#include <boost/property_tree/json_parser.hpp>

#include <sstream>

namespace Tobrisk::UpdateManager {

bool HttpResourceClient::Get(const std::string& url, boost::property_tree::ptree& tree, std::function<void(double)>)
{
    Setup(url);
    if (!HasSetupSucceeded())
        return false;
    std::stringstream body;
    while (HasBytesToRead())
        Read(body);
    if (GetResult() != kResultComplete)
        return false;
    try {
        boost::property_tree::read_json(body, tree);
    } catch (const boost::property_tree::json_parser_error& error) {
        Log(kLogWeb, kLogError, "Invalid json format Response: ", error.what());
        return false;
    }
    return true;
}

} // namespace Tobrisk::UpdateManager
