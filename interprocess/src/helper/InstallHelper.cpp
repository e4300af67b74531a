#include "InstallHelper.h"

#include "InstallRequest.h"
#include "MessageDictionary.h"
#include "PackageCopy.h"
#include "StagedInstall.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Tobrisk::IPC {

namespace {
constexpr int kPollMs = 100;
constexpr const char* kErrorPrefix = "error: ";
constexpr const char* kWorkFolderPattern = "/tmp/korvane2-install-XXXXXX";
constexpr const char* kPackageCopyName = "/package";
// Room for more than the one expected, so that extra ones are seen and closed.
constexpr std::size_t kMaxDescriptors = 4;

using Tobrisk::UpdateManager::PackageCopy;
using Tobrisk::UpdateManager::StagedInstall;

// One datagram and the one descriptor it may carry; any further descriptors
// are closed at once. A truncated datagram counts as a broken connection.
ssize_t ReceiveDatagram(int connection, std::vector<char>& buffer, int& descriptor)
{
    iovec data{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(kMaxDescriptors * sizeof(int))];
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t received = ::recvmsg(connection, &header, MSG_CMSG_CLOEXEC);
    for (cmsghdr* part = received < 0 ? nullptr : CMSG_FIRSTHDR(&header); part != nullptr; part = CMSG_NXTHDR(&header, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
            if (descriptor == InstallHelper::kNoPackage)
                descriptor = fd;
            else
                ::close(fd);
        }
    }
    if (received > 0 && (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
        if (descriptor != InstallHelper::kNoPackage)
            ::close(descriptor);
        descriptor = InstallHelper::kNoPackage;
        return -1;
    }
    return received;
}

std::string Reply(const std::string& text)
{
    MessageDictionary reply;
    reply[kPropertyMessage] = MessageValue{MessageValue::kData, text};
    return EncodeMessage(reply);
}
} // namespace

std::atomic<bool> InstallHelper::sStop{false};

bool InstallHelper::Listen(int& listener) const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (mOptions.socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, mOptions.socketPath.c_str(), mOptions.socketPath.size() + 1);
    // A socket left by an earlier run is replaced; nothing else is removed.
    struct stat existing {};
    if (::lstat(mOptions.socketPath.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode))
        ::unlink(mOptions.socketPath.c_str());
    listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const mode_t previous = ::umask(0077);
    const bool bound = listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, 4) != 0)
        return false;
    // Started by root for a user, the socket belongs to that user so that
    // only they (and root) can connect at all.
    if (::geteuid() == 0 && ::chown(mOptions.socketPath.c_str(), mOptions.allowedUid, static_cast<gid_t>(-1)) != 0)
        return false;
    return true;
}

bool InstallHelper::PeerAllowed(int connection) const
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && (peer.uid == mOptions.allowedUid || peer.uid == 0);
}

std::string InstallHelper::Install(int packageFd) const
{
    // The package is copied first into a folder of the helper's own, so that
    // what is checked is what is unpacked.
    std::string pattern = kWorkFolderPattern;
    const char* work = ::mkdtemp(pattern.data());
    if (work == nullptr)
        return std::string(kErrorPrefix) + "no work folder";
    const std::string copy = std::string(work) + kPackageCopyName;
    std::string result = InstallRequest::kReplyOk;
    std::string reason;
    if (!PackageCopy::FromDescriptor(packageFd, copy)) {
        result = std::string(kErrorPrefix) + "package is not a readable regular file";
    } else {
        const StagedInstall::Outcome outcome = StagedInstall::Install(copy, mOptions.target, reason);
        if (outcome != StagedInstall::Outcome::kInstalled)
            result = kErrorPrefix + reason + "; " + StagedInstall::Describe(outcome);
    }
    std::error_code error;
    std::filesystem::remove_all(work, error);
    return result;
}

InstallHelper::Answer InstallHelper::Respond(const std::string& datagram, int packageFd) const
{
    MessageDictionary message;
    if (!DecodeMessage(datagram, message))
        return {std::string(kErrorPrefix) + "malformed message"};
    const auto text = message.find(kPropertyMessage);
    std::string target, package;
    if (text == message.end() || !InstallRequest::Parse(text->second.bytes, target, package))
        return {std::string(kErrorPrefix) + "not an install request"};
    if (target != mOptions.target)
        return {std::string(kErrorPrefix) + "target refused"};
    if (packageFd == kNoPackage)
        return {std::string(kErrorPrefix) + "no package file came with the request"};
    return {Install(packageFd), true};
}

void InstallHelper::ServeConnection(int connection, std::chrono::steady_clock::time_point& lastActivity) const
{
    std::vector<char> buffer(kMaxMessageBytes + 1);
    // The idle clock is read at every turn, so that a stream of refused
    // messages cannot hold the helper either.
    while (!sStop.load() && std::chrono::steady_clock::now() - lastActivity <= mOptions.idleExit) {
        pollfd waiting{connection, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kPollMs);
        if (ready < 0)
            return;
        if (ready == 0)
            continue;
        int packageFd = kNoPackage;
        const ssize_t received = ReceiveDatagram(connection, buffer, packageFd);
        if (received <= 0)
            return;
        const Answer answer = Respond(std::string(buffer.data(), static_cast<std::size_t>(received)), packageFd);
        if (packageFd != kNoPackage)
            ::close(packageFd);
        // Anything else the user's processes send is answered, but does not
        // keep a helper with administrator rights running.
        if (answer.accepted)
            lastActivity = std::chrono::steady_clock::now();
        const std::string reply = Reply(answer.text);
        if (::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            return;
    }
}

int InstallHelper::Serve()
{
    int listener = -1;
    if (!Listen(listener)) {
        std::fprintf(stderr, "korvane2-install-helper: cannot listen on %s\n", mOptions.socketPath.c_str());
        return 1;
    }
    auto lastActivity = std::chrono::steady_clock::now();
    while (!sStop.load() && std::chrono::steady_clock::now() - lastActivity <= mOptions.idleExit) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        if (PeerAllowed(connection))
            ServeConnection(connection, lastActivity);
        ::close(connection);
    }
    ::close(listener);
    ::unlink(mOptions.socketPath.c_str());
    return 0;
}

} // namespace Tobrisk::IPC
