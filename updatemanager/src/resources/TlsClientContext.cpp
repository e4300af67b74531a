#include "TlsClientContext.h"

#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>

#include <mutex>

namespace Tobrisk::UpdateManager {

Poco::Net::Context::Ptr TlsClientContext::Get()
{
    static std::once_flag once;
    static Poco::Net::Context::Ptr context;
    std::call_once(once, [] {
        Poco::Net::initializeSSL();
        context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", Poco::Net::Context::VERIFY_RELAXED, 9, true);
        // Without a handler of its own the TLS library would ask on the
        // console whether to accept a certificate that failed verification.
        Poco::Net::SSLManager::instance().initializeClient(nullptr, new Poco::Net::RejectCertificateHandler(false), context);
    });
    return context;
}

} // namespace Tobrisk::UpdateManager
