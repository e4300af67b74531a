#pragma once

#include "IMessageClient.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tobrisk::IPC {

// The message client over a Unix-domain sequenced-packet socket: one datagram
// per message and per reply. It connects lazily, on the first message, and
// accepts only a server running as the same user or as root.
class IPCClient : public IMessageClient {
public:
    // The socket of the named server: in the user's runtime folder, or in the
    // system's for a privileged server.
    IPCClient(std::string clientName, std::string serverName, std::uint32_t timeoutMs, bool privileged);
    // A server on an explicit socket path.
    IPCClient(std::string clientName, std::string serverName, std::string socketPath, std::uint32_t timeoutMs);
    ~IPCClient() override;

    IPCErrorCode Send(const std::string& message) override;
    IPCErrorCode AsyncSendWithReply(const std::string& message) override;
    // The same, with an open file passed along (its descriptor travels with
    // the message): the server reads the file with the rights it was opened
    // with, not with its own.
    IPCErrorCode AsyncSendWithReply(const std::string& message, int descriptor);
    // Waits at most the time-out (0 waits without limit); a time-out gives
    // kConnectionFailed, closes the connection, and the next message opens a
    // new one.
    IPCErrorCode ReceiveReply(std::string& reply) override;
    virtual IPCErrorCode ReconnectIfNeeded();

    static std::string SocketPathFor(const std::string& serverName, bool privileged);

private:
    struct Implementation;
    IPCErrorCode SendMessage(const std::string& message, int descriptor);
    std::unique_ptr<Implementation> mImpl;
};

} // namespace Tobrisk::IPC
