#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tobrisk::Testing {

// One request as the test server received it; header names in lower case.
struct TestRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;

    std::string Header(const std::string& lowerCaseName) const;
};

// How the test server answers one request.
struct TestAnswer {
    static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);

    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Without a Content-Length the body is delimited by closing the connection.
    bool sendContentLength = true;
    // Body bytes sent before the connection ends early: reset when
    // resetAtCut, otherwise closed cleanly.
    std::size_t cutAfter = kWhole;
    bool resetAtCut = true;
    // Body bytes sent before the server stops sending for stallTime.
    std::size_t stallAfter = kWhole;
    std::chrono::milliseconds stallTime{0};
    // Body bytes sent at once before the rest follows one byte at a time,
    // dripInterval apart.
    std::size_t dripAfter = kWhole;
    std::chrono::milliseconds dripInterval{0};

    static TestAnswer Status(int status, const std::string& reason);
    static TestAnswer Json(const std::string& body);
    // Serves file the way a file server does: 206 with Content-Range for a
    // satisfiable "bytes=N-" range, 416 with "bytes */size" past the end,
    // 200 with the whole file when there is no range.
    static TestAnswer RangeOf(const TestRequest& request, const std::string& file);
};

// An HTTP/1.1 server inside the test process, on 127.0.0.1 and a free port,
// answering every request with what the test's handler scripts. Keeps
// connections alive like a real server; every wait is bounded so that the
// server always stops promptly.
class TestHttpServer {
public:
    using Handler = std::function<TestAnswer(const TestRequest&)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return mPort; }
    // "127.0.0.1:port", the form a server option takes.
    std::string HostPort() const;
    // "http://127.0.0.1:port"
    std::string Url() const;
    std::vector<TestRequest> Requests() const;
    int ConnectionCount() const { return mConnections.load(); }

    // A port on 127.0.0.1 where nothing listens.
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int socket);
    bool ReadRequest(int socket, std::string& pending, TestRequest& request);
    bool SendAnswer(int socket, const TestAnswer& answer);
    bool SendAll(int socket, const char* data, std::size_t length);
    void Pause(std::chrono::milliseconds time);

    Handler mHandler;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    mutable std::mutex mMutex;
    std::vector<TestRequest> mRequests;
    std::vector<std::thread> mThreads;
    std::thread mAcceptThread;
};

} // namespace Tobrisk::Testing
