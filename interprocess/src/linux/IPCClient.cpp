/*
 * Connects to a Unix-domain sequenced-packet socket and sends each message as one
 * dictionary-encoded datagram, which may carry a file descriptor as ancillary data. The socket
 * path comes from the server name and whether the server is privileged. ReconnectIfNeeded connects
 * lazily at every send and checks the peer's credentials. Any failed send, failed receive or
 * timeout drops the connection, so the next send reconnects. The replyPending flag links
 * AsyncSendWithReply to ReceiveReply, and while it is set every further send is refused with
 * kOperationInProgress.
 */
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
// Privileged servers listen under /run, others in the user's XDG_RUNTIME_DIR, and /tmp is used
// when that variable is unset or not absolute.
constexpr const char* kSystemSocketFolder = "/run";
constexpr const char* kFallbackSocketFolder = "/tmp";
constexpr int kNoDescriptor = -1;

// One datagram, with the descriptor as ancillary data when there is one.
ssize_t SendDatagram(int socket, const std::string& bytes, int descriptor)
{
    // The const_cast is needed only because iovec's base pointer is non-const; sendmsg only reads
    // the bytes.
    iovec data{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    // Sized for exactly one int descriptor and aligned so CMSG_FIRSTHDR yields a usable header;
    // with no descriptor, msg_control stays null and no ancillary data is sent.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (descriptor != kNoDescriptor) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        // memcpy is used because CMSG_DATA need not be aligned for an int store.
        std::memcpy(CMSG_DATA(rights), &descriptor, sizeof(int));
    }
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE failure instead of a SIGPIPE that would end
    // the process.
    return ::sendmsg(socket, &header, MSG_NOSIGNAL);
}
} // namespace

// fd is -1 whenever no socket is open; connected becomes true only after both connect and the peer
// check succeed; a timeoutMs of 0 means ReceiveReply waits without limit.
struct IPCClient::Implementation {
    std::string socketPath;
    int fd = -1;
    bool connected = false;
    bool replyPending = false;
    std::string replyText;
    std::uint32_t timeoutMs = 0;

    // Leaves replyPending alone; ReconnectIfNeeded clears it when a new connection starts.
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
    // For example, server "updater" with XDG_RUNTIME_DIR "/run/user/1000" gives
    // "/run/user/1000/com.Tobrisk.updater.sock", and privileged gives
    // "/run/com.Tobrisk.updater.sock".
    const std::string folder = privileged ? kSystemSocketFolder : (runtime != nullptr && runtime[0] == '/' ? runtime : kFallbackSocketFolder);
    return folder + "/" + kDomainName + serverName + kSocketExtension;
}

// serverName is copied, not moved, because SocketPathFor reads it in the same argument list, where
// evaluation order is unspecified.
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
    // A reply owed on an old connection can never arrive on a new one, so the pending exchange is
    // abandoned.
    mImpl->replyPending = false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The bound is >= because sun_path must also hold the terminating NUL, which the memcpy below
    // copies.
    if (mImpl->socketPath.size() >= sizeof address.sun_path)
        return IPCErrorCode(kConnectionFailed);
    std::memcpy(address.sun_path, mImpl->socketPath.c_str(), mImpl->socketPath.size() + 1);
    // SEQPACKET keeps datagram boundaries, so one recv returns exactly one reply.
    mImpl->fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (mImpl->fd < 0 || ::connect(mImpl->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    // Whoever answers on the socket is told the install request: only a
    // server of this user or of root may.
    ucred peer{};
    socklen_t length = sizeof peer;
    // Only a listener owned by root or by this process's own user is accepted.
    if (::getsockopt(mImpl->fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || (peer.uid != 0 && peer.uid != ::getuid())) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    mImpl->connected = true;
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::SendMessage(const std::string& message, int descriptor)
{
    if (IPCErrorCode connected = ReconnectIfNeeded())
        return connected;
    MessageDictionary dictionary;
    dictionary[kPropertySource] = MessageValue{MessageValue::kString, clientName};
    dictionary[kPropertyMessage] = MessageValue{MessageValue::kData, message};
    const std::string bytes = EncodeMessage(dictionary);
    // An oversized message is refused before sending and leaves the connection untouched.
    if (bytes.size() > kMaxMessageBytes)
        return IPCErrorCode(kMalformedMessage);
    ssize_t sent;
    do
        sent = SendDatagram(mImpl->fd, bytes, descriptor);
    while (sent < 0 && errno == EINTR);
    // A failed or short send leaves the connection state unknown, so it is dropped and the next
    // call reconnects.
    if (sent != static_cast<ssize_t>(bytes.size())) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::Send(const std::string& message)
{
    // Keeps at most one request outstanding: nothing else goes out until ReceiveReply has ended
    // the pending exchange.
    if (mImpl->replyPending)
        return IPCErrorCode(kOperationInProgress);
    return SendMessage(message, kNoDescriptor);
}

IPCErrorCode IPCClient::AsyncSendWithReply(const std::string& message)
{
    return AsyncSendWithReply(message, kNoDescriptor);
}

IPCErrorCode IPCClient::AsyncSendWithReply(const std::string& message, int descriptor)
{
    if (mImpl->replyPending)
        return IPCErrorCode(kOperationInProgress);
    if (IPCErrorCode sent = SendMessage(message, descriptor))
        return sent;
    // Set only after a complete send, so a failed send leaves the client free to try again.
    mImpl->replyPending = true;
    mImpl->replyText.clear();
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::ReceiveReply(std::string& reply)
{
    if (!mImpl->replyPending)
        return IPCErrorCode(kNoMessageSent);
    // Cleared first: whether the wait times out, fails or decodes badly, the exchange is over.
    mImpl->replyPending = false;
    pollfd waiting{mImpl->fd, POLLIN, 0};
    // For example, timeoutMs 5000 waits five seconds, and 0 becomes -1, so poll blocks until data
    // or hang-up.
    const int timeout = mImpl->timeoutMs == 0 ? -1 : static_cast<int>(mImpl->timeoutMs);
    int ready;
    do
        ready = ::poll(&waiting, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        // Reported as a lost connection: the connection is given up, and the
        // request may or may not have been carried out.
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    std::vector<char> buffer(kMaxMessageBytes + 1);
    ssize_t received;
    do
        received = ::recv(mImpl->fd, buffer.data(), buffer.size(), 0);
    while (received < 0 && errno == EINTR);
    // A return of 0 means the server closed the connection.
    if (received <= 0) {
        mImpl->Disconnect();
        return IPCErrorCode(kConnectionFailed);
    }
    MessageDictionary dictionary;
    // A malformed reply ends the exchange but keeps the connection.
    if (!DecodeMessage(std::string(buffer.data(), static_cast<std::size_t>(received)), dictionary))
        return IPCErrorCode(kMalformedMessage);
    const auto found = dictionary.find(kPropertyMessage);
    // Without a data-valued message field, replyText stays as cleared at send time, so the caller
    // gets an empty reply.
    if (found != dictionary.end() && found->second.kind == MessageValue::kData)
        mImpl->replyText = found->second.bytes;
    reply = mImpl->replyText;
    return IPCErrorCode::ok;
}

} // namespace Tobrisk::IPC
