#pragma once

#include "RequestWatchdog.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace Tobrisk::UpdateManager {

// One HTTP GET at a time over one kept session, pulled block by block:
// StartingAt, Within and AtLeast (optional), Setup, then Read while
// HasBytesToRead, then GetResult.
class HttpClient {
public:
    using Clock = RequestWatchdog::Clock;

    static constexpr int kResultNone = 0;
    static constexpr int kResultComplete = 1;
    static constexpr int kResultFailed = 3;
    static constexpr int kResultInterrupted = 4;
    static constexpr int kResultConnectionFailed = 5;

    static constexpr std::size_t kBufferSize = 8192;
    static constexpr std::chrono::milliseconds kTimeout{10000};

    static constexpr int kStatusOk = 200;
    static constexpr int kStatusPartialContent = 206;
    static constexpr int kStatusRangeNotSatisfiable = 416;

    explicit HttpClient(std::chrono::milliseconds timeout = kTimeout);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpClient& StartingAt(std::int64_t offset);
    // Every later request, connection and header included, ends by this
    // time after its start; zero: no such limit.
    HttpClient& Within(std::chrono::milliseconds deadline);
    // Every later request is cut when a window of this length, counted from
    // its start, brings fewer body bytes; zero bytes: no such limit.
    HttpClient& AtLeast(std::int64_t bytes, std::chrono::milliseconds window);
    HttpClient& Setup(const std::string& url);
    bool HasSetupSucceeded() const { return mSetupSucceeded; }
    bool HasBytesToRead();
    // Writes what has arrived, up to one block, waiting only for its first
    // byte; returns the count, 0 at the end of the body.
    std::int64_t Read(std::ostream& out);

    double GetProgress() const { return mProgress.load(); }
    // The whole file's length as the answer implies it.
    std::int64_t GetTotalLenght() const { return mBodyOffset.load() + mContentLength.load(); }
    std::int64_t GetPosition() const { return mPosition.load(); }
    int GetResult() const { return mResult; }
    // The status of the last answer, 0 when there was none.
    int GetHttpStatus() const { return mHttpStatus; }
    // Where in the file the last answer's body begins: the resume offset for a
    // partial answer, 0 for a whole file sent in answer to a range request.
    std::int64_t GetBodyOffset() const { return mBodyOffset.load(); }
    // The last request was given up by the deadline or the minimum rate.
    bool HasTimedOut() const { return mConnectTooLate || mWatchdog.HasFired(); }

private:
    void BeginRequest();
    void PrepareSession(const Poco::URI& uri);
    void ResetSession();
    bool SendRequest(const Poco::URI& uri, const std::string& url);
    void ReadAnswerHeader();
    bool CheckPartialAnswer();
    void ReadRangeNotSatisfiable();
    void UpdateProgress();
    void EndBody(int result);
    void StartClock();
    Clock::time_point NextDeadline() const;
    void CountReceived(std::int64_t count);
    void SetConnectTimeout();
    void LogTimeOut() const;

    std::chrono::milliseconds mTimeout;
    std::unique_ptr<Poco::Net::HTTPClientSession> mSession;
    std::string mSessionScheme;
    Poco::Net::HTTPResponse mResponse;
    std::istream* mResponseStream = nullptr;
    std::array<char, kBufferSize> mBuffer{};
    std::int64_t mBytesRead = 0;
    std::atomic<double> mProgress{0.0};
    std::atomic<std::int64_t> mPosition{0};
    int mResult = kResultNone;
    bool mSetupSucceeded = false;
    std::atomic<std::int64_t> mContentLength{0};
    std::atomic<std::int64_t> mStartingAt{0};
    std::atomic<std::int64_t> mBodyOffset{0};
    int mHttpStatus = 0;
    std::string mUrl;
    std::chrono::milliseconds mDeadline{0};
    std::int64_t mMinBytes = 0;
    std::chrono::milliseconds mWindow{0};
    Clock::time_point mRequestEnd;
    Clock::time_point mWindowEnd;
    std::int64_t mWindowBytes = 0;
    // The connection failed once the request's time was up: its time-out
    // was the deadline's, before the watchdog had a socket to watch.
    bool mConnectTooLate = false;
    // Last, so that it stops before the session whose socket it watches goes.
    RequestWatchdog mWatchdog;
};

} // namespace Tobrisk::UpdateManager
