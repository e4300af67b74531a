#include "IPCClient.h"

#include "MessageDictionary.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tobrisk::IPC {

namespace {
// The counterpart of a system service name: "<folder>/com.Tobrisk.<server>.sock".
constexpr const char* kDomainName = "com.Tobrisk.";
constexpr const char* kSocketExtension = ".sock";
constexpr const char* kSystemSocketFolder = "/run";
constexpr const char* kFallbackSocketFolder = "/tmp";
} // namespace

struct IPCClient::Implementation {
    std::string socketPath;
    int fd = -1;
    bool connected = false;
    bool replyPending = false;
    std::string replyText;
    std::uint32_t timeoutMs = 0;

    void Disconnect()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        connected = false;
    }
};

std::string IPCClient::SocketPathFor(const std::string& serverName, bool privileged)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = privileged ? kSystemSocketFolder : (runtime != nullptr && runtime[0] == '/' ? runtime : kFallbackSocketFolder);
    return folder + "/" + kDomainName + serverName + kSocketExtension;
}

IPCClient::IPCClient(std::string clientName, std::string serverName, std::uint32_t timeoutMs, bool privileged)
    : IPCClient(std::move(clientName), serverName, SocketPathFor(serverName, privileged), timeoutMs)
{
}

IPCClient::IPCClient(std::string clientName, std::string serverName, std::string socketPath, std::uint32_t timeoutMs)
    : IMessageClient(std::move(clientName), std::move(serverName)), mImpl(std::make_unique<Implementation>())
{
    mImpl->socketPath = std::move(socketPath);
    mImpl->timeoutMs = timeoutMs;
}

IPCClient::~IPCClient()
{
    mImpl->Disconnect();
}

IPCErrorCode IPCClient::ReconnectIfNeeded()
{
    if (mImpl->connected)
        return IPCErrorCode::ok;
    mImpl->Disconnect();
    mImpl->replyPending = false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (mImpl->socketPath.size() >= sizeof address.sun_path)
        return IPCErrorCode(kConnectionFailed);
    std::memcpy(address.sun_path, mImpl->socketPath.c_str(), mImpl->socketPath.size() + 1);
    mImpl->fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (mImpl->fd < 0 || ::connect(mImpl->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    // Whoever answers on the socket is told the install request: only a
    // server of this user or of root may.
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(mImpl->fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || (peer.uid != 0 && peer.uid != ::getuid())) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    mImpl->connected = true;
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::SendMessage(const std::string& message)
{
    if (IPCErrorCode connected = ReconnectIfNeeded())
        return connected;
    MessageDictionary dictionary;
    dictionary[kPropertySource] = MessageValue{MessageValue::kString, clientName};
    dictionary[kPropertyMessage] = MessageValue{MessageValue::kData, message};
    const std::string bytes = EncodeMessage(dictionary);
    if (bytes.size() > kMaxMessageBytes)
        return IPCErrorCode(kMalformedMessage);
    ssize_t sent;
    do
        sent = ::send(mImpl->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(bytes.size())) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::Send(const std::string& message)
{
    if (mImpl->replyPending)
        return IPCErrorCode(kOperationInProgress);
    return SendMessage(message);
}

IPCErrorCode IPCClient::AsyncSendWithReply(const std::string& message)
{
    if (mImpl->replyPending)
        return IPCErrorCode(kOperationInProgress);
    if (IPCErrorCode sent = SendMessage(message))
        return sent;
    mImpl->replyPending = true;
    mImpl->replyText.clear();
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::ReceiveReply(std::string& reply)
{
    if (!mImpl->replyPending)
        return IPCErrorCode(kNoMessageSent);
    mImpl->replyPending = false;
    pollfd waiting{mImpl->fd, POLLIN, 0};
    const int timeout = mImpl->timeoutMs == 0 ? -1 : static_cast<int>(mImpl->timeoutMs);
    int ready;
    do
        ready = ::poll(&waiting, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        mImpl->Disconnect();
        return IPCErrorCode(kTimeout);
    }
    std::vector<char> buffer(kMaxMessageBytes + 1);
    ssize_t received;
    do
        received = ::recv(mImpl->fd, buffer.data(), buffer.size(), 0);
    while (received < 0 && errno == EINTR);
    if (received <= 0) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    MessageDictionary dictionary;
    if (!DecodeMessage(std::string(buffer.data(), static_cast<std::size_t>(received)), dictionary))
        return IPCErrorCode(kMalformedMessage);
    const auto found = dictionary.find(kPropertyMessage);
    if (found != dictionary.end() && found->second.kind == MessageValue::kData)
        mImpl->replyText = found->second.bytes;
    reply = mImpl->replyText;
    return IPCErrorCode::ok;
}

} // namespace Tobrisk::IPC
