#include "InstallHelper.h"

#include "InstallRequest.h"
#include "MessageDictionary.h"
#include "PackageCopy.h"
#include "StagedInstall.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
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
constexpr const char* kUniqueSuffix = "XXXXXX";
constexpr const char* kPackageCopyName = "/package";
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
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

std::string WorkFolderPattern()
{
    return std::string(InstallHelper::kWorkFolderParent) + "/" + InstallHelper::kWorkFolderPrefix + kUniqueSuffix;
}

bool IsWorkFolderName(const std::string& name)
{
    const std::size_t prefix = std::strlen(InstallHelper::kWorkFolderPrefix);
    return name.size() == prefix + std::strlen(kUniqueSuffix) && name.compare(0, prefix, InstallHelper::kWorkFolderPrefix) == 0;
}

// A work folder is this helper's own, left by a killed run, when it is a
// folder (not a link) of the helper's user that no running helper holds:
// each holds a lock on its folder for as long as it uses it.
void RemoveIfStale(int parent, const std::string& name)
{
    const int folder = ::openat(parent, name.c_str(), kFolderOpenFlags);
    if (folder < 0)
        return;
    struct stat status {};
    const bool stale = ::fstat(folder, &status) == 0 && status.st_uid == ::geteuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0;
    if (stale) {
        std::error_code error;
        std::filesystem::remove_all(std::string(InstallHelper::kWorkFolderParent) + "/" + name, error);
    }
    ::close(folder);
}

void RemoveStaleWorkFolders()
{
    const int parent = ::open(InstallHelper::kWorkFolderParent, kFolderOpenFlags);
    DIR* listing = parent < 0 ? nullptr : ::fdopendir(::dup(parent));
    std::vector<std::string> names;
    while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr)
        if (IsWorkFolderName(entry->d_name))
            names.emplace_back(entry->d_name);
    if (listing != nullptr)
        ::closedir(listing);
    for (const std::string& name : names)
        RemoveIfStale(parent, name);
    if (parent >= 0)
        ::close(parent);
}

std::string Reply(const std::string& text)
{
    MessageDictionary reply;
    reply[kPropertyMessage] = MessageValue{MessageValue::kData, text};
    return EncodeMessage(reply);
}
} // namespace

std::atomic<bool> InstallHelper::sStop{false};

void InstallHelper::CleanUpAtStart() const
{
    // An install left unfinished is undone now, not when the next request
    // comes, which may be never; what cannot be undone stays for Install to
    // try again and report.
    StagedInstall::Recover(mOptions.target);
    RemoveStaleWorkFolders();
}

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
    std::string pattern = WorkFolderPattern();
    const char* work = ::mkdtemp(pattern.data());
    const int workFd = work == nullptr ? -1 : ::open(work, kFolderOpenFlags);
    // Held until the folder is gone, so that another helper's start does not
    // take it for a killed run's.
    if (workFd < 0 || ::flock(workFd, LOCK_EX) != 0) {
        if (workFd >= 0)
            ::close(workFd);
        if (work != nullptr)
            ::rmdir(work);
        return std::string(kErrorPrefix) + "no work folder";
    }
    const std::string copy = std::string(work) + kPackageCopyName;
    std::string result = InstallRequest::kReplyOk;
    std::string reason;
    if (!PackageCopy::FromDescriptor(packageFd, copy, kMaxPackageBytes, reason)) {
        result = kErrorPrefix + reason;
    } else {
        const StagedInstall::Outcome outcome = StagedInstall::Install(copy, mOptions.target, reason);
        if (outcome != StagedInstall::Outcome::kInstalled)
            result = kErrorPrefix + reason + "; " + StagedInstall::Describe(outcome);
    }
    std::error_code error;
    std::filesystem::remove_all(work, error);
    ::close(workFd);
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

bool InstallHelper::ServeConnection(int connection, std::chrono::steady_clock::time_point& lastActivity) const
{
    std::vector<char> buffer(kMaxMessageBytes + 1);
    int packageFd = kNoPackage;
    const ssize_t received = ReceiveDatagram(connection, buffer, packageFd);
    if (received <= 0)
        return false;
    const Answer answer = Respond(std::string(buffer.data(), static_cast<std::size_t>(received)), packageFd);
    if (packageFd != kNoPackage)
        ::close(packageFd);
    // Anything else the user's processes send is answered, but does not
    // keep a helper with administrator rights running.
    if (answer.accepted)
        lastActivity = std::chrono::steady_clock::now();
    const std::string reply = Reply(answer.text);
    return ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) >= 0;
}

void InstallHelper::Accept(int listener, std::vector<Connection>& connections) const
{
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    if (PeerAllowed(connection))
        connections.push_back({connection, std::chrono::steady_clock::now() + kReadDeadline});
    else
        ::close(connection);
}

int InstallHelper::Serve()
{
    CleanUpAtStart();
    int listener = -1;
    if (!Listen(listener)) {
        std::fprintf(stderr, "korvane2-install-helper: cannot listen on %s\n", mOptions.socketPath.c_str());
        return 1;
    }
    std::vector<Connection> connections;
    auto lastActivity = std::chrono::steady_clock::now();
    // The idle clock is read at every turn, so that a stream of refused
    // messages cannot hold the helper either. Every connection is watched at
    // once: one that stays silent holds no other.
    while (!sStop.load() && std::chrono::steady_clock::now() - lastActivity <= mOptions.idleExit) {
        std::vector<pollfd> waiting{{listener, POLLIN, 0}};
        for (const Connection& connection : connections)
            waiting.push_back({connection.fd, POLLIN, 0});
        if (::poll(waiting.data(), waiting.size(), kPollMs) < 0)
            continue;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& connection = connections[i];
            if (waiting[i + 1].revents == 0)
                continue;
            if (ServeConnection(connection.fd, lastActivity))
                connection.deadline = std::chrono::steady_clock::now() + kReadDeadline;
            else
                connection.deadline = {};
        }
        const auto now = std::chrono::steady_clock::now();
        for (auto connection = connections.begin(); connection != connections.end();) {
            if (connection->deadline > now) {
                ++connection;
                continue;
            }
            ::close(connection->fd);
            connection = connections.erase(connection);
        }
        if ((waiting[0].revents & POLLIN) != 0)
            Accept(listener, connections);
    }
    for (const Connection& connection : connections)
        ::close(connection.fd);
    ::close(listener);
    ::unlink(mOptions.socketPath.c_str());
    return 0;
}

} // namespace Tobrisk::IPC
