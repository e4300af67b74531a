#pragma once

#include "HttpClient.h"

#include <boost/property_tree/ptree.hpp>

#include <functional>

namespace Tobrisk::UpdateManager {

// Fetches a URL and parses its body as JSON.
class HttpResourceClient : public HttpClient {
public:
    using HttpClient::HttpClient;

    // True when the whole body arrived and parsed; after false, GetResult()
    // tells an unreachable server (kResultConnectionFailed) from an unusable
    // answer. The progress callback is accepted for callers that pass one.
    bool Get(const std::string& url, boost::property_tree::ptree& tree, std::function<void(double)> progress);
};

} // namespace Tobrisk::UpdateManager
