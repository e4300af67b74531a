#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace Tobrisk::Testing {

// A TLS server on 127.0.0.1 with a self-signed certificate made at start-up,
// answering "200 OK" to anyone who completes the handshake. Counts the
// requests it answered, so a test sees whether a client talked to it.
class TestTlsServer {
public:
    TestTlsServer();
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    std::string Url() const { return "https://127.0.0.1:" + std::to_string(mPort); }
    int AnsweredCount() const { return mAnswered.load(); }
    int HandshakeAttempts() const { return mAttempts.load(); }

private:
    void AcceptLoop();
    void Serve(int socket);

    void* mContext = nullptr;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mAnswered{0};
    std::atomic<int> mAttempts{0};
    std::thread mThread;
};

} // namespace Tobrisk::Testing
