#pragma once

#include <Poco/Net/Context.h>

namespace Tobrisk::UpdateManager {

// The one TLS client context of the process: peers are verified against the
// system's certificate store and host names are checked; a certificate that
// fails is refused, never shown to the user for a decision.
class TlsClientContext {
public:
    static Poco::Net::Context::Ptr Get();
};

} // namespace Tobrisk::UpdateManager
