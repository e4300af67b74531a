/*
 * Runs a scripted HTTP/1.1 server on the loopback interface for tests. An accept thread polls the
 * listener and starts one thread per connection. Each connection thread reads requests in turn,
 * records them under the mutex, asks the handler for a TestAnswer and sends it, which may be
 * stalled, dripped or cut off to mimic a poor network. The destructor sets mStop, which every
 * bounded poll and pause checks, and then joins the threads. RangeOf builds answers for resumed
 * downloads.
 */
#include "TestHttpServer.h"
#include "WaitFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace Tobrisk::Testing {

namespace {
// Lets the client take what was sent before a reset, so that the reset hits
// the body rather than the header.
constexpr std::chrono::milliseconds kBeforeCut{30};
// Once more than 64 KiB arrive without a blank line, ReadRequest gives up and the connection is
// closed.
constexpr std::size_t kMaxHeader = 65536;

std::string Lower(std::string text)
{
    // Each char goes through unsigned char, since std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    // Example: "  gzip \t" becomes "gzip", and a value made only of blanks becomes empty.
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int Listen(int& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw std::runtime_error("socket failed");
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
        ::close(listener);
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // getsockname reports the port in network byte order.
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

std::string TestRequest::Header(const std::string& lowerCaseName) const
{
    const auto found = headers.find(lowerCaseName);
    // A missing header and an empty one both come back as an empty string.
    return found == headers.end() ? std::string() : found->second;
}

TestAnswer TestAnswer::Status(int status, const std::string& reason)
{
    TestAnswer answer;
    answer.status = status;
    answer.reason = reason;
    return answer;
}

TestAnswer TestAnswer::Json(const std::string& body)
{
    TestAnswer answer;
    answer.headers.emplace_back("Content-Type", "application/json");
    answer.body = body;
    return answer;
}

TestAnswer TestAnswer::RangeOf(const TestRequest& request, const std::string& file)
{
    const std::string range = request.Header("range");
    const std::string prefix = "bytes=";
    // Only the open-ended "bytes=N-" form is honoured. No header, or a form such as "bytes=0-99",
    // gets the whole file with 200.
    if (range.compare(0, prefix.size(), prefix) != 0 || range.back() != '-') {
        TestAnswer whole;
        whole.body = file;
        return whole;
    }
    // The number lies between "bytes=" and the final dash. Example: "bytes=100-" is 10 characters,
    // so substr(6, 3) is "100".
    const std::size_t start = std::stoul(range.substr(prefix.size(), range.size() - prefix.size() - 1));
    // A start equal to the file size is already past the last byte, so it gets 416.
    if (start >= file.size()) {
        TestAnswer refused = Status(416, "Range Not Satisfiable");
        refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(file.size()));
        return refused;
    }
    TestAnswer part = Status(206, "Partial Content");
    // Example: a 1000-byte file from 100 gives "bytes 100-999/1000" and a 900-byte body.
    part.headers.emplace_back("Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(file.size() - 1) + "/" + std::to_string(file.size()));
    part.body = file.substr(start);
    return part;
}

TestHttpServer::TestHttpServer(Handler handler) : mHandler(std::move(handler))
{
    mListener = Listen(mPort);
    // The listener exists before the thread starts, so AcceptLoop never polls -1.
    mAcceptThread = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer()
{
    // The accept thread is joined first, so mThreads stops growing before it is walked. The
    // listener is closed last.
    mStop.store(true);
    mAcceptThread.join();
    for (std::thread& thread : mThreads)
        thread.join();
    ::close(mListener);
}

std::string TestHttpServer::HostPort() const
{
    return "127.0.0.1:" + std::to_string(mPort);
}

std::string TestHttpServer::Url() const
{
    return "http://" + HostPort();
}

std::vector<TestRequest> TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

int TestHttpServer::UnusedPort()
{
    // The listener is closed before returning, so the kernel-chosen port has nothing listening on
    // it.
    int port = 0;
    ::close(Listen(port));
    return port;
}

void TestHttpServer::AcceptLoop()
{
    while (!mStop.load()) {
        pollfd waiting{mListener, POLLIN, 0};
        // The 10 ms poll limit lets the loop see mStop soon after it is set.
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int socket = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        // Counts accepted connections, so a test can tell kept-alive reuse from new connections.
        mConnections.fetch_add(1);
        // Only this thread adds to mThreads while it runs, and the destructor reads it only after
        // joining this thread.
        mThreads.emplace_back([this, socket] { Serve(socket); });
    }
}

void TestHttpServer::Pause(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    // Sleeping in 1 ms steps lets the destructor cut a long stall or drip short.
    while (!mStop.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool TestHttpServer::ReadRequest(int socket, std::string& pending, TestRequest& request)
{
    std::string::size_type headerEnd;
    // pending holds bytes read past the previous header, so the next request starts from them
    // instead of being lost.
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (mStop.load() || pending.size() > kMaxHeader)
            return false;
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        // Zero means the client closed its end, and a negative value is an error; both end the
        // connection.
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
    std::istringstream header(pending.substr(0, headerEnd));
    // The four bytes of the blank line are dropped as well, leaving pending at the next request.
    pending.erase(0, headerEnd + 4);
    std::string line;
    std::getline(header, line);
    std::istringstream requestLine(line);
    // From "GET /path HTTP/1.1" only the method and target are kept.
    requestLine >> request.method >> request.target;
    while (std::getline(header, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string::size_type colon = line.find(':');
        if (colon != std::string::npos)
            request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    return true;
}

bool TestHttpServer::SendAll(int socket, const char* data, std::size_t length)
{
    while (length > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE in the test process.
        const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool TestHttpServer::SendAnswer(int socket, const TestAnswer& answer)
{
    std::ostringstream head;
    head << "HTTP/1.1 " << answer.status << ' ' << answer.reason << "\r\n";
    for (const auto& field : answer.headers)
        head << field.first << ": " << field.second << "\r\n";
    // Without Content-Length, the end of the body is signalled by closing the connection.
    if (answer.sendContentLength)
        head << "Content-Length: " << answer.body.size() << "\r\n";
    else
        head << "Connection: close\r\n";
    head << "\r\n";
    const std::string text = head.str();
    if (!SendAll(socket, text.data(), text.size()))
        return false;

    // Limits are clamped so that stall <= drip <= cut <= body size. Example: body 10, cutAfter 8,
    // dripAfter 5 gives 5 bytes at once, bytes 5 to 7 one at a time, then the cut.
    const std::size_t cut = std::min(answer.cutAfter, answer.body.size());
    const std::size_t drip = std::min(answer.dripAfter, cut);
    const std::size_t stall = std::min(answer.stallAfter, drip);
    if (!SendAll(socket, answer.body.data(), stall))
        return false;
    // The pause follows whenever stallAfter was set, even if clamping moved the stall point
    // earlier.
    if (answer.stallAfter != TestAnswer::kWhole)
        Pause(answer.stallTime);
    if (!SendAll(socket, answer.body.data() + stall, drip - stall))
        return false;
    for (std::size_t sent = drip; sent < cut; ++sent) {
        Pause(answer.dripInterval);
        if (mStop.load() || !SendAll(socket, answer.body.data() + sent, 1))
            return false;
    }
    // Returning false makes Serve close the socket. With a zero linger time, that close sends a
    // reset.
    if (answer.cutAfter != TestAnswer::kWhole) {
        Pause(kBeforeCut);
        if (answer.resetAtCut) {
            // Closing with a zero linger time sends a reset instead of a clean end.
            const linger abort{1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        return false;
    }
    // Returns false without Content-Length, so Serve closes the connection and the client sees the
    // body end.
    return answer.sendContentLength;
}

void TestHttpServer::Serve(int socket)
{
    std::string pending;
    TestRequest request;
    while (!mStop.load() && ReadRequest(socket, pending, request)) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The request is recorded before the handler runs, so Requests lists it even if
            // sending the answer fails.
            mRequests.push_back(request);
        }
        if (!SendAnswer(socket, mHandler(request)))
            break;
        // A fresh TestRequest keeps the previous request's headers out of the next one.
        request = TestRequest();
    }
    ::close(socket);
}

} // namespace Tobrisk::Testing
