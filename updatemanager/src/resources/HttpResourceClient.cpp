/*
 * Fetches a URL through the inherited HTTP client, collecting the body in a stream, and parses it
 * as JSON into the caller's tree only when the transfer reports completion.
 */
#include "HttpResourceClient.h"

#include "CLog.h"
#include "JsonBody.h"

#include <sstream>

namespace Tobrisk::UpdateManager {

bool HttpResourceClient::Get(const std::string& url, boost::property_tree::ptree& tree, std::function<void(double)>)
{
    Setup(url);
    if (!HasSetupSucceeded())
        return false;
    std::stringstream body;
    while (HasBytesToRead()) {
        Read(body);
        // The size is checked after each read, so a body is refused as soon as it passes the
        // limit, before it has all arrived.
        if (static_cast<std::size_t>(body.tellp()) > JsonBody::kMaxBytes) {
            Log(kLogWeb, kLogError, "Response larger than ", JsonBody::kMaxBytes, " bytes refused");
            return false;
        }
    }
    if (GetResult() != kResultComplete)
        return false;
    std::string error;
    if (!JsonBody::Parse(body.str(), tree, error)) {
        Log(kLogWeb, kLogError, "Invalid json format Response: ", error);
        return false;
    }
    return true;
}

} // namespace Tobrisk::UpdateManager
