#pragma once

#include "IPCErrorCode.h"

#include <string>

namespace Tobrisk::IPC {

// Sends text messages to a named server process and receives text replies;
// at most one request waits for its reply at a time.
class IMessageClient {
public:
    IMessageClient(std::string clientName, std::string serverName) : clientName(std::move(clientName)), serverName(std::move(serverName)) {}
    virtual ~IMessageClient() = default;

    virtual void SetClientName(const std::string& name) { clientName = name; }
    virtual IPCErrorCode Send(const std::string& message) = 0;
    // The result says only whether the message went out.
    virtual IPCErrorCode AsyncSendWithReply(const std::string& message) = 0;
    virtual IPCErrorCode ReceiveReply(std::string& reply) = 0;

    // The reply is left untouched when the message could not be sent.
    IPCErrorCode SyncSendWithReply(const std::string& message, std::string& reply);

protected:
    std::string clientName;
    std::string serverName;
};

} // namespace Tobrisk::IPC
