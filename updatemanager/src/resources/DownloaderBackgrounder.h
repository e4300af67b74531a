#pragma once

#include "ActiveDownloader.h"
#include "HttpClient.h"
#include "NetworkLimits.h"
#include "SharedQueue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Tobrisk::UpdateManager {

// Downloads one product's installer in the background on its own worker:
// resumes a partial file, obeys stop requests between blocks, verifies the
// finished file. The message thread starts and stops downloads and polls
// status and progress.
class DownloaderBackgrounder {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStateDownloading = 1;
    static constexpr int kStateStopped = 2;
    static constexpr int kStateVerified = 4;
    static constexpr int kStateFailed = 5;

    struct Data {
        std::string url;                    // installer URL
        std::string file;                   // local path of the installer file
        std::string checksum;               // expected MD5, hexadecimal, or empty
        std::string sha256;                 // expected SHA-256, hexadecimal, or empty
        std::int64_t size = 0;              // size from the description, 0 when unknown: a longer answer is refused
        std::int64_t startingPosition = 0;  // offset to resume from; 0: whole file
    };

    explicit DownloaderBackgrounder(const std::string& name, std::chrono::milliseconds timeout = HttpClient::kTimeout,
                                    const NetworkLimits& limits = {});
    ~DownloaderBackgrounder();
    DownloaderBackgrounder(const DownloaderBackgrounder&) = delete;
    DownloaderBackgrounder& operator=(const DownloaderBackgrounder&) = delete;

    void StartDownload(Data data);
    void StopDownload(bool wait);
    bool HasStopped() const;

    int GetStatus() const;
    double GetProgress() const { return mProgress.load(); }
    // The MD5 of the last verified file; meaningful once the status is 4.
    std::string GetChecksum() const;
    // Why the last download failed or was cut, when the status alone does
    // not say it (a server offering more than announced, or too slow);
    // empty otherwise.
    std::string GetFailureReason() const;

private:
    using Job = std::uint64_t;
    static constexpr int kStatusBits = 8;

    static std::string CreatePath(const Data& data);
    void HttpDownload(Job job, std::shared_ptr<Data> data);
    void RefuseDownload(Job job, std::shared_ptr<Data> data);
    int Transfer(Job job, Data& data, bool mayStartOver);
    // Deletes the partial file and transfers the whole file once more.
    int StartOver(Job job, Data& data, const char* why);
    int ReadBody(Job job, int fd, const Data& data);
    int CheckDownload(const Data& data);
    int RefuseOversize(Job job, const Data& data);
    void SetFailureReason(Job job, const std::string& reason);
    bool SetStatus(Job job, int status);
    bool StopRequested(Job job);
    void DropStopRequestsUpTo(Job job);

    std::unique_ptr<ActiveDownloader> mWorker;
    SharedQueue<Job> mStopRequests;
    std::atomic<double> mProgress{0.0};
    // The status with the number of the job it belongs to: a job that has
    // been replaced by a newer one can no longer change what the message
    // thread reads.
    std::atomic<std::uint64_t> mStatus{0};
    std::atomic<Job> mLatestJob{0};
    HttpClient mClient;
    const NetworkLimits mLimits;
    std::int64_t mPosition = 0;
    std::int64_t mTotalLength = 0;
    // Guards the checksum and the failure reason.
    mutable std::mutex mChecksumMutex;
    std::string mChecksum;
    std::string mFailureReason;
    std::mutex mDownloadMutex;
};

} // namespace Tobrisk::UpdateManager
