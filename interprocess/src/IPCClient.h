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
    // Waits at most the time-out (0 waits without limit); after a time-out the
    // connection is closed and the next message opens a new one.
    IPCErrorCode ReceiveReply(std::string& reply) override;
    virtual IPCErrorCode ReconnectIfNeeded();

    static std::string SocketPathFor(const std::string& serverName, bool privileged);

private:
    struct Implementation;
    IPCErrorCode SendMessage(const std::string& message);
    std::unique_ptr<Implementation> mImpl;
};

} // namespace Tobrisk::IPC
