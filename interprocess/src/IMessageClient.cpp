/*
 * Sends a message, then waits for its reply, returning the first error met.
 */
#include "IMessageClient.h"

namespace Tobrisk::IPC {

IPCErrorCode IMessageClient::SyncSendWithReply(const std::string& message, std::string& reply)
{
    IPCErrorCode sent = AsyncSendWithReply(message);
    if (sent)
        return sent;
    return ReceiveReply(reply);
}

} // namespace Tobrisk::IPC
