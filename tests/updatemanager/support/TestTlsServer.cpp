/*
 * Runs a TLS server on loopback for tests, serving one connection at a time. The constructor makes
 * a fresh key and self-signed certificate, binds an ephemeral port and starts a single accept
 * thread. That thread serves each connection inline, counting every attempt and every exchange
 * that reaches a read and an answer. The destructor sets the stop flag, joins the thread, and then
 * frees the listener and the context.
 */
#include "TestTlsServer.h"
#include "WaitFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace Tobrisk::Testing {

namespace {
// notBefore is set an hour back and notAfter a day ahead, so the certificate is currently valid.
constexpr long kValiditySeconds = 24 * 3600;
// Content-Length 2 covers the body "ok", and Connection: close tells the client that no second
// request is served.
constexpr const char* kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

SSL_CTX* MakeSelfSignedContext()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // X.509 versions count from zero, so 2 makes a v3 certificate.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kValiditySeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the key signs its own certificate, so clients that
    // verify against a CA list fail the handshake.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey take their own references, so the local
    // ones can be freed here.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

} // namespace

TestTlsServer::TestTlsServer()
{
    mContext = MakeSelfSignedContext();
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(mListener, 4) != 0)
        throw std::runtime_error("TLS test server: bind or listen failed");
    socklen_t length = sizeof address;
    ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
    // sin_port was left at zero, so the kernel picked the port and getsockname reports it.
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { AcceptLoop(); });
}

TestTlsServer::~TestTlsServer()
{
    mStop.store(true);
    mThread.join();
    ::close(mListener);
    SSL_CTX_free(static_cast<SSL_CTX*>(mContext));
}

void TestTlsServer::AcceptLoop()
{
    while (!mStop.load()) {
        pollfd waiting{mListener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int socket = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0)
            Serve(socket);
    }
}

void TestTlsServer::Serve(int socket)
{
    // Bounded waits: a client that gives up mid-handshake must not hold the server.
    const timeval limit{0, 500000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // Counted before the handshake, so a client that rejects the certificate adds an attempt but
    // no answer.
    mAttempts.fetch_add(1);
    SSL* session = SSL_new(static_cast<SSL_CTX*>(mContext));
    SSL_set_fd(session, socket);
    if (SSL_accept(session) == 1) {
        char buffer[4096];
        // A single read of any content counts as the request; it is not parsed.
        if (SSL_read(session, buffer, sizeof buffer) > 0) {
            SSL_write(session, kAnswer, static_cast<int>(std::strlen(kAnswer)));
            mAnswered.fetch_add(1);
        }
        SSL_shutdown(session);
    }
    SSL_free(session);
    ::close(socket);
}

} // namespace Tobrisk::Testing
