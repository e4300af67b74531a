/*
 * Exercises the message layer and the install helper over real Unix sockets in temporary folders.
 * ScriptedServer acts as the peer and answers every datagram with one fixed encoded reply. That
 * lets the IPCClient tests check error codes, what gets written to the caller's reply string,
 * timeouts, reconnection and the one-request-at-a-time rule. Encoding and InstallRequest parsing
 * are checked directly on byte strings. InstallHelper is driven through Handle, with an optional
 * descriptor standing for the package, and through Serve and a launched helper, to show that only
 * a passed descriptor is installed and that refused messages do not reset its idle exit.
 */
#include "IHelperLauncher.h"
#include "IPCClient.h"
#include "InstallHelper.h"
#include "InstallRequest.h"
#include "MessageDictionary.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace Tobrisk;

// The message layer's tests live in its namespace rather than pulling its
// names into the updater tests compiled with them.
namespace Tobrisk::IPC {
using Tobrisk::Testing::TempFolder;

namespace {

// A server on a sequenced-packet socket that answers every datagram with a
// fixed reply, or never when the reply is empty.
class ScriptedServer {
public:
    // The reply is fixed for the server's life. The listener is bound and listening before the
    // thread starts, so a client created right after construction can connect.
    ScriptedServer(const std::string& path, std::string reply) : mReply(std::move(reply))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is value-initialised and at most size-1 bytes are copied, so sun_path always
        // ends in a NUL; a longer path would be cut.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        mListener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mListener, 4);
        mThread = std::thread([this] { Loop(); });
    }
    // Stop is raised and the thread joined before the listener is closed, so Loop never polls a
    // closed descriptor; Loop closes the accepted connections itself.
    ~ScriptedServer()
    {
        mStop.store(true);
        mThread.join();
        ::close(mListener);
    }
    // Counts accepted connections; Loop increments it on its thread while the test thread reads
    // it.
    int Connections() const { return mConnections.load(); }

private:
    // Runs on its own thread. Each pass waits up to 5 ms for a new connection, then checks every
    // open connection without waiting. A pending datagram is read and, unless the reply is empty,
    // answered with one send of the reply, so an empty reply gives a server that accepts and reads
    // but never answers. The stop flag is seen within about one pass.
    void Loop()
    {
        std::vector<int> open;
        while (!mStop.load()) {
            pollfd waiting{mListener, POLLIN, 0};
            if (::poll(&waiting, 1, 5) > 0) {
                open.push_back(::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC));
                mConnections.fetch_add(1);
            }
            for (int connection : open) {
                pollfd data{connection, POLLIN, 0};
                // One recv on this socket type takes one packet of up to this size; the contents
                // are discarded, only its arrival matters.
                char buffer[70000];
                if (::poll(&data, 1, 0) > 0 && ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) > 0 && !mReply.empty())
                    ::send(connection, mReply.data(), mReply.size(), MSG_NOSIGNAL);
            }
        }
        for (int connection : open)
            ::close(connection);
    }

    std::string mReply;
    int mListener = -1;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::thread mThread;
};

// Encodes a dictionary as the bytes a scripted server sends back.
std::string ReplyOf(const MessageDictionary& dictionary)
{
    return EncodeMessage(dictionary);
}

} // namespace

// Each case gets its own folder and server. The reply string starts as "untouched" so the test
// sees whether the client wrote it. A dictionary without the message property yields an empty
// reply and no error, while bytes that do not decode yield kMalformedMessage and leave the string
// as it was.
TEST(IPCClient, RepliesFromScriptedServers)
{
    struct Case {
        const char* name;
        std::string reply;
        IPCErrorCodeEnum code;
        std::string text;
    };
    const Case cases[] = {
        {"ok", ReplyOf({{kPropertyMessage, {MessageValue::kData, "ok"}}}), kNoError, "ok"},
        {"dictionary without message", ReplyOf({{"other", {MessageValue::kString, "x"}}}), kNoError, ""},
        {"not a dictionary", "garbage bytes", kMalformedMessage, "untouched"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        ScriptedServer server(folder / "s.sock", c.reply);
        // 2000 bounds the wait for a reply; the silent-server test shows the same argument setting
        // how long a failed wait takes at least.
        IPCClient client("updater", "test", folder / "s.sock", 2000);
        std::string reply = "untouched";
        EXPECT_EQ(client.SyncSendWithReply("hello", reply).GetValue(), c.code) << c.name;
        EXPECT_EQ(reply, c.text) << c.name;
    }
}

// With no socket file there is nothing to connect to, so the call fails with kConnectionFailed and
// the reply string is never written.
TEST(IPCClient, AbsentServerFailsToConnectAndLeavesTheReply)
{
    TempFolder folder;
    IPCClient client("updater", "nobody", folder / "none.sock", 100);
    std::string reply = "untouched";
    EXPECT_EQ(client.SyncSendWithReply("hello", reply).GetValue(), kConnectionFailed);
    EXPECT_EQ(reply, "untouched");
}

// The server accepts and reads but never answers. After the 50 ms wait the call reports
// kConnectionFailed and the client drops that connection: the next send succeeds (a false code
// means no error) and the server counts a second connection.
TEST(IPCClient, SilentServerTimesOutAndTheNextMessageReconnects)
{
    TempFolder folder;
    ScriptedServer server(folder / "s.sock", "");
    IPCClient client("updater", "test", folder / "s.sock", 50);
    std::string reply = "untouched";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.SyncSendWithReply("hello", reply).GetValue(), kConnectionFailed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(reply, "untouched");
    EXPECT_FALSE(client.AsyncSendWithReply("again"));
    EXPECT_TRUE(Testing::WaitFor([&] { return server.Connections() == 2; }));
}

// A client holds at most one outstanding request. Before any send there is nothing to receive.
// After an asynchronous send, both another send and a plain Send are refused with
// kOperationInProgress until ReceiveReply collects the answer, after which the client is back to
// kNoMessageSent.
TEST(IPCClient, OneRequestWaitsAtATime)
{
    TempFolder folder;
    ScriptedServer server(folder / "s.sock", ReplyOf({{kPropertyMessage, {MessageValue::kData, "ok"}}}));
    IPCClient client("updater", "test", folder / "s.sock", 2000);
    std::string reply;
    EXPECT_EQ(client.ReceiveReply(reply).GetValue(), kNoMessageSent);
    EXPECT_FALSE(client.AsyncSendWithReply("one"));
    EXPECT_EQ(client.AsyncSendWithReply("two").GetValue(), kOperationInProgress);
    EXPECT_EQ(client.Send("three").GetValue(), kOperationInProgress);
    EXPECT_FALSE(client.ReceiveReply(reply));
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(client.ReceiveReply(reply).GetValue(), kNoMessageSent);
}

// A code's message is its fixed text followed by any extra text given; ok and codes outside the
// known range give an empty message. The boolean value is true only for an error, and equality
// compares codes while ignoring the extra text.
TEST(IPCErrorCode, MessagesAndTruth)
{
    EXPECT_EQ(IPCErrorCode(kConnectionFailed).GetErrorMessage(), "Connection to server process failed. ");
    EXPECT_EQ(IPCErrorCode(kTimeout, " (50 ms)").GetErrorMessage(), "Timeout while waiting for a reply. (50 ms)");
    EXPECT_EQ(IPCErrorCode::ok.GetErrorMessage(), "");
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(7), "");
    EXPECT_EQ(IPCErrorCode::GetErrorMessage(-1), "");
    EXPECT_FALSE(IPCErrorCode::ok);
    EXPECT_TRUE(IPCErrorCode(kUnknownError));
    EXPECT_EQ(IPCErrorCode(kTimeout, "a"), IPCErrorCode(kTimeout, "b"));
}

TEST(MessageDictionary, RoundTripAndMalformedBytes)
{
    // The explicit length keeps the embedded NUL byte, which the C-string constructor would stop
    // at; the round trip must preserve it and each value's kind.
    const MessageDictionary message = {{kPropertySource, {MessageValue::kString, "updater"}},
                                       {kPropertyMessage, {MessageValue::kData, std::string("run\0x", 5)}}};
    const std::string bytes = EncodeMessage(message);
    MessageDictionary decoded;
    ASSERT_TRUE(DecodeMessage(bytes, decoded));
    EXPECT_EQ(decoded.at(kPropertyMessage).bytes, std::string("run\0x", 5));
    EXPECT_EQ(decoded.at(kPropertySource).kind, MessageValue::kString);
    // Each variant must fail to decode: empty input, only the first four bytes, one byte short,
    // one byte extra, and a valid encoding with its first four bytes replaced. The size is printed
    // instead of the binary bytes to tell the cases apart.
    const std::string broken[] = {"", "K2IP", bytes.substr(0, bytes.size() - 1), bytes + "x", "XXIP" + bytes.substr(4)};
    for (const std::string& b : broken)
        EXPECT_FALSE(DecodeMessage(b, decoded)) << b.size();
}

// Build and Parse must round trip, including a package path that contains a space.
TEST(InstallRequest, OnlyTheExactRequestParses)
{
    std::string target, package;
    ASSERT_TRUE(InstallRequest::Parse(InstallRequest::Build("/opt/t", "/run/user/1/updatemanager/K2 Setup.pkg"), target, package));
    EXPECT_EQ(target, "/opt/t");
    EXPECT_EQ(package, "/run/user/1/updatemanager/K2 Setup.pkg");
    // Refused variants: a space-separated command line; NUL-separated field lists with no package,
    // another program or a relative target; and a valid request with a trailing field. Explicit
    // lengths keep the embedded NUL bytes.
    const std::string refused[] = {
        "run /usr/sbin/installer -verboseR -target / -pkg /x.pkg",
        std::string("run\0installer\0-verboseR\0-target\0/\0-pkg", 39),
        std::string("run\0rm\0-verboseR\0-target\0/\0-pkg\0/x", 35),
        std::string("run\0installer\0-verboseR\0-target\0relative\0-pkg\0/x", 48),
        InstallRequest::Build("/", "/x.pkg") + std::string("\0extra", 6),
    };
    for (const std::string& message : refused)
        EXPECT_FALSE(InstallRequest::Parse(message, target, package)) << message;
}

TEST(InstallHelper, RefusesWhatIsNotItsRequest)
{
    TempFolder folder;
    // The second field is the target the helper accepts: a request for "/" is refused, while the
    // same request for folder.Path() gets past the target check.
    InstallHelper helper({folder / "s.sock", folder.Path(), ::getuid(), std::chrono::milliseconds(1000)});
    const auto request = [](const std::string& text) {
        return EncodeMessage({{kPropertySource, {MessageValue::kString, "updater"}}, {kPropertyMessage, {MessageValue::kData, text}}});
    };
    Testing::WriteTar(folder / "x.pkg", {{"x.txt", "x", Testing::TarEntry::kFile}}, false);
    const std::string valid = request(InstallRequest::Build(folder.Path(), folder / "x.pkg"));
    // A directory and a write-only descriptor stand for files the helper must not read as a
    // package.
    const int folderFd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int writeOnlyFd = ::open((folder / "x.pkg").c_str(), O_WRONLY | O_CLOEXEC);
    // Checks run in order: decoding, request form, target, then the descriptor, and each has its
    // own error text.
    EXPECT_EQ(helper.Handle("junk"), "error: malformed message");
    EXPECT_EQ(helper.Handle(request("run /usr/sbin/installer -pkg /x")), "error: not an install request");
    EXPECT_EQ(helper.Handle(request(InstallRequest::Build("/", folder / "x.pkg"))), "error: target refused");
    // The path alone is never opened: only a file the caller opened is read.
    EXPECT_EQ(helper.Handle(valid), "error: no package file came with the request");
    EXPECT_EQ(helper.Handle(valid, folderFd), "error: package is not a readable regular file");
    EXPECT_EQ(helper.Handle(valid, writeOnlyFd), "error: package is not a readable regular file");
    // None of the refused requests extracted the package's entry into the target.
    EXPECT_FALSE(std::filesystem::exists(folder / "x.txt"));
    ::close(folderFd);
    ::close(writeOnlyFd);
}

// The request names one package while the descriptor of another is sent with it; only the passed
// file's content may reach the target.
TEST(InstallHelper, InstallsThePassedFileNotTheNamedPath)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "target");
    Testing::WriteTar(folder / "named.pkg", {{"usr/share/k2/named.txt", "named", Testing::TarEntry::kFile}}, false);
    Testing::WriteTar(folder / "passed.pkg", {{"usr/share/k2/readme.txt", "hello", Testing::TarEntry::kFile}}, false);
    Testing::TestHelperLauncher launcher(folder / "helper.sock");
    ASSERT_TRUE(launcher.EnsureRunning(folder / "target"));
    IPCClient client(InstallRequest::kUpdaterClientName, InstallRequest::kHelperServerName, launcher.SocketPath(), 5000);
    // The descriptor is closed right after the asynchronous send and the install still reads it,
    // so the send has handed it over before returning.
    const int passed = ::open((folder / "passed.pkg").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_FALSE(client.AsyncSendWithReply(InstallRequest::Build(folder / "target", folder / "named.pkg"), passed));
    ::close(passed);
    std::string reply;
    EXPECT_FALSE(client.ReceiveReply(reply));
    EXPECT_EQ(reply, "ok");
    EXPECT_EQ(Testing::ReadFile(folder / "target/usr/share/k2/readme.txt"), "hello");
    EXPECT_FALSE(std::filesystem::exists(folder / "target/usr/share/k2/named.txt"));
}

// The package holds a valid replacement for an existing file plus an entry with a 300-character
// name that the helper refuses. The reply must be an error stating the target is unchanged, and
// the existing file keeps its old content, so the valid first entry is not left applied.
TEST(InstallHelper, ARefusedPackageIsAnsweredWithTheTargetUnchanged)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "target/usr/lib/vst");
    Testing::WriteFile(folder / "target/usr/lib/vst/Korvane2.so", "old plug-in");
    Testing::WriteTar(folder / "K2.pkg",
                      {{"usr/lib/vst/Korvane2.so", "new plug-in", Testing::TarEntry::kFile},
                       {"usr/lib/vst/" + std::string(300, 'n'), "x", Testing::TarEntry::kFile}},
                      false);
    InstallHelper helper({folder / "s.sock", folder / "target", ::getuid(), std::chrono::milliseconds(1000)});
    const int package = ::open((folder / "K2.pkg").c_str(), O_RDONLY | O_CLOEXEC);
    // The named path does not exist; only the descriptor carries the package.
    const std::string request = EncodeMessage({{kPropertySource, {MessageValue::kString, "updater"}},
                                               {kPropertyMessage, {MessageValue::kData, InstallRequest::Build(folder / "target", "/K2.pkg")}}});
    const std::string reply = helper.Handle(request, package);
    ::close(package);
    // rfind starting at position 0 tests whether the reply begins with the prefix.
    EXPECT_EQ(reply.rfind("error: ", 0), 0u) << reply;
    EXPECT_NE(reply.find("the target is as it was"), std::string::npos) << reply;
    EXPECT_EQ(Testing::ReadFile(folder / "target/usr/lib/vst/Korvane2.so"), "old plug-in");
}

// With a 300 ms idle limit, Serve must return even while a client keeps sending refused messages
// every 20 ms, so refusals do not count as activity. The 10 s bound stops the loop if Serve never
// ends, and 3 s is the time allowed for the exit.
TEST(InstallHelper, RefusedMessagesDoNotKeepItAlive)
{
    TempFolder folder;
    const std::chrono::milliseconds idle(300);
    InstallHelper helper({folder / "s.sock", folder.Path(), ::getuid(), idle});
    std::atomic<bool> ended{false};
    std::thread serving([&] {
        helper.Serve();
        ended.store(true);
    });
    // The client is created only once the socket answers, so its first messages are not lost to a
    // helper that is still starting.
    ASSERT_TRUE(Testing::WaitFor([&] { return UpdateManager::IHelperLauncher::SocketAnswers(folder / "s.sock"); }));
    IPCClient client(InstallRequest::kUpdaterClientName, InstallRequest::kHelperServerName, folder / "s.sock", 1000);
    // A well-formed request without its package is refused like junk.
    const std::string messages[] = {"junk", InstallRequest::Build(folder.Path(), folder / "x.pkg")};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; !ended.load() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10); ++i) {
        std::string reply;
        // The result is ignored: every reply is an error, and once the helper has exited the sends
        // fail.
        client.SyncSendWithReply(messages[i % 2], reply);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended.load());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    serving.join();
}

} // namespace Tobrisk::IPC
