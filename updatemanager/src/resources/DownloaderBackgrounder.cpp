/*
 * Runs downloads one at a time on a single worker thread and reports their state through atomics
 * and a mutex-guarded reason and checksum. Each StartDownload takes a new job number, packed
 * beside the state in mStatus, so a replaced job can no longer change the reported state. Stops
 * travel as job numbers through mStopRequests and are polled between body chunks. A transfer
 * resumes from the part on disk and restarts once from zero if the server refuses the range or
 * verification fails. Only a file whose size, MD5 and any SHA-256 match ends Verified.
 */
#include "DownloaderBackgrounder.h"

#include "CLog.h"
#include "Check.h"
#include "FdOutputBuffer.h"
#include "QuotedPath.h"

#include <Poco/String.h>
#include <Poco/URI.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {
constexpr const char* kDefaultScheme = "http";
constexpr const char* kDefaultPrefix = "http://";
constexpr mode_t kFileMode = 0644;

bool BeginsWith(const std::string& text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return text.size() >= length && Poco::icompare(text.substr(0, length), prefix) == 0;
}
} // namespace

DownloaderBackgrounder::DownloaderBackgrounder(const std::string& name, std::chrono::milliseconds timeout, const NetworkLimits& limits)
    : mWorker(ActiveDownloader::createActive(name)), mClient(timeout), mLimits(limits)
{
    // The client is told the slowest rate it accepts: minBytesPerWindow bytes per rateWindow, the
    // same figures Transfer puts in the timeout reason.
    mClient.AtLeast(limits.minBytesPerWindow, limits.rateWindow);
}

DownloaderBackgrounder::~DownloaderBackgrounder()
{
    StopDownload(false);
    // Every queued job is replaced, so none starts any more; the worker is
    // ended before the members its jobs use are destroyed.
    mLatestJob.fetch_add(1);
    // Resetting joins the worker once it has drained its queue; every job left there carries an
    // outdated number.
    mWorker.reset();
}

int DownloaderBackgrounder::GetStatus() const
{
    // The low kStatusBits bits hold the state, and the bits above them the job number that wrote
    // it.
    return static_cast<int>(mStatus.load() & ((1u << kStatusBits) - 1));
}

bool DownloaderBackgrounder::HasStopped() const
{
    const int status = GetStatus();
    return status != kStateIdle && status != kStateDownloading;
}

std::string DownloaderBackgrounder::GetChecksum() const
{
    std::lock_guard<std::mutex> lock(mChecksumMutex);
    return mChecksum;
}

std::string DownloaderBackgrounder::GetFailureReason() const
{
    std::lock_guard<std::mutex> lock(mChecksumMutex);
    return mFailureReason;
}

void DownloaderBackgrounder::SetFailureReason(Job job, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(mChecksumMutex);
    // A job that a newer one replaced no longer speaks for the download.
    if (mLatestJob.load() == job)
        mFailureReason = reason;
}

bool DownloaderBackgrounder::SetStatus(Job job, int status)
{
    std::uint64_t current = mStatus.load();
    // For job 3 the word is (3 << kStatusBits) | status. The loop retries only while the stored
    // word still carries job 3, so after a newer StartDownload stores its number this returns
    // false and changes nothing.
    const std::uint64_t next = (job << kStatusBits) | static_cast<std::uint64_t>(status);
    while ((current >> kStatusBits) == job)
        if (mStatus.compare_exchange_weak(current, next))
            return true;
    return false;
}

void DownloaderBackgrounder::StartDownload(Data data)
{
    auto shared = std::make_shared<Data>(std::move(data));
    const Job job = mLatestJob.fetch_add(1) + 1;
    // A plain store rather than SetStatus: the new job takes the status word whatever the older
    // job last wrote.
    mStatus.store(job << kStatusBits | kStateIdle);
    SetFailureReason(job, std::string());
    // A URL starting with "ftp", in any case, is refused on the worker, so its failure is set in
    // queue order after earlier jobs.
    if (BeginsWith(shared->url, "ftp")) {
        mWorker->Send([this, job, shared] { RefuseDownload(job, shared); });
        return;
    }
    if (!BeginsWith(shared->url, "http"))
        shared->url = kDefaultPrefix + shared->url;
    mWorker->Send([this, job, shared] { HttpDownload(job, shared); });
}

void DownloaderBackgrounder::StopDownload(bool wait)
{
    // A stop is posted for a job still waiting in the queue too, so that a
    // stop right after a start is never lost.
    const int status = GetStatus();
    if (status == kStateIdle || status == kStateDownloading)
        mStopRequests.Push(mLatestJob.load());
    if (wait) {
        // Taking and releasing the lock waits for a transfer already holding it in HttpDownload. A
        // job still queued has not taken it, so the wait does not cover that job.
        std::lock_guard<std::mutex> lock(mDownloadMutex);
    }
}

bool DownloaderBackgrounder::StopRequested(Job job)
{
    // A replaced job counts as stopped.
    if (mLatestJob.load() != job)
        return true;
    Job request = 0;
    // Requests are consumed as they are read. One for this job or a later one stops it; one for an
    // older job is discarded.
    while (mStopRequests.TryPop(request))
        if (request >= job)
            return true;
    return false;
}

void DownloaderBackgrounder::DropStopRequestsUpTo(Job job)
{
    std::vector<Job> later;
    Job request = 0;
    // Only stops for later jobs survive, so a queue of {4, 5} after job 4 ends leaves {5}, and a
    // stop aimed at a finished download cannot cancel the next.
    while (mStopRequests.TryPop(request))
        if (request > job)
            later.push_back(request);
    for (Job keep : later)
        mStopRequests.Push(keep);
}

std::string DownloaderBackgrounder::CreatePath(const Data& data)
{
    Poco::URI uri(data.url);
    // Text without a scheme is given http.
    if (uri.getScheme().empty())
        uri.setScheme(kDefaultScheme);
    return uri.toString();
}

void DownloaderBackgrounder::RefuseDownload(Job job, std::shared_ptr<Data> data)
{
    Log(kLogDownload, kLogError, "Unsupported download URL ", data->url);
    SetStatus(job, kStateFailed);
    DropStopRequestsUpTo(job);
}

void DownloaderBackgrounder::HttpDownload(Job job, std::shared_ptr<Data> data)
{
    // Held for the whole transfer; StopDownload(true) waits on exactly this.
    std::lock_guard<std::mutex> lock(mDownloadMutex);
    if (mLatestJob.load() != job)
        return;
    Log(kLogDownload, kLogInfo, "HttpDownload Start ", data->url, " -> ", QuotedPath(data->file), " (expected size: ", data->size,
        ", checksum: ", data->checksum);
    int status = kStateFailed;
    try {
        // Exceptions from the filesystem calls or the client inside Transfer all end here as a
        // failure.
        status = Transfer(job, *data, true);
    } catch (const std::exception& error) {
        Log(kLogDownload, kLogError, "Error while downloading ", data->url, " to ", data->file, " : ", error.what());
        status = kStateFailed;
    }
    SetStatus(job, status);
    DropStopRequestsUpTo(job);
}

int DownloaderBackgrounder::Transfer(Job job, Data& data, bool mayStartOver)
{
    const std::string url = CreatePath(data);
    SetStatus(job, kStateDownloading);
    std::error_code error;
    const bool exists = std::filesystem::exists(data.file, error);
    const std::int64_t existing = exists ? static_cast<std::int64_t>(std::filesystem::file_size(data.file)) : 0;
    // A kept part is trusted only when its size equals startingPosition; otherwise the file is
    // deleted and the download starts at byte 0.
    if (existing != data.startingPosition) {
        data.startingPosition = 0;
        std::filesystem::remove(data.file);
    }
    // Initial progress is the share already on disk, capped at 1: 250 of 1000 bytes gives 0.25. An
    // unknown size or a negative start gives 0.
    mProgress.store(data.size < 1 || data.startingPosition < 0 ? 0.0
                                                                : std::min(1.0, static_cast<double>(data.startingPosition) / static_cast<double>(data.size)));
    // Never through a link planted in the download folder.
    const int fd = ::open(data.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        Log(kLogDownload, kLogError, "Error while downloading ", data.url, " to ", data.file, " : ", std::strerror(errno));
        return kStateFailed;
    }
    // Stays Stopped when a stop arrived before any request was sent.
    int status = kStateStopped;
    bool asked = false;
    bool oversize = false;
    if (!StopRequested(job)) {
        asked = true;
        mClient.StartingAt(data.startingPosition).Setup(url);
        mTotalLength = mClient.GetTotalLenght();
        // The body is read no further than the length the answer announces,
        // so an answer within the description's size keeps the file within it.
        oversize = mClient.HasSetupSucceeded() && data.size > 0 && mTotalLength > data.size;
        // A connection that failed counts as Stopped; any other failed setup counts as Failed.
        if (oversize)
            status = kStateFailed;
        else if (mClient.HasSetupSucceeded())
            status = ReadBody(job, fd, data);
        else
            status = mClient.GetResult() == HttpClient::kResultConnectionFailed ? kStateStopped : kStateFailed;
        if (mClient.HasTimedOut())
            SetFailureReason(job, "the server sent fewer than " + std::to_string(mLimits.minBytesPerWindow) + " bytes in " +
                                      std::to_string(mLimits.rateWindow.count()) + " ms");
    }
    ::close(fd);
    if (oversize)
        return RefuseOversize(job, data);
    // A range the server refuses (416 with no total, or a total below the
    // part on disk) means the part kept is not a beginning of this file.
    const bool rangeRefused = asked && !mClient.HasSetupSucceeded() &&
                              mClient.GetHttpStatus() == HttpClient::kStatusRangeNotSatisfiable;
    // mayStartOver is false on the second attempt, so a restart from zero happens at most once per
    // download.
    if (rangeRefused && mayStartOver && data.startingPosition > 0)
        return StartOver(job, data, "was refused by the server");
    Log(kLogDownload, kLogInfo, "Download complete (", QuotedPath(data.file), ")");
    // Only a body read to its end comes back as Downloading; Stopped or Failed is returned without
    // verification.
    if (status != kStateDownloading)
        return status;
    status = CheckDownload(data);
    // The part kept from before may be what is wrong: one more try from 0.
    if (status == kStateFailed && mayStartOver && data.startingPosition > 0)
        return StartOver(job, data, "failed verification");
    return status;
}

int DownloaderBackgrounder::StartOver(Job job, Data& data, const char* why)
{
    Log(kLogDownload, kLogWarning, "Resumed download of ", QuotedPath(data.file), " ", why, "; downloading it again");
    std::error_code error;
    std::filesystem::remove(data.file, error);
    data.startingPosition = 0;
    return Transfer(job, data, false);
}

int DownloaderBackgrounder::ReadBody(Job job, int fd, const Data& data)
{
    // The file is open for appending, so a full body would land behind the kept part. Truncating
    // makes the full body the whole file.
    if (data.startingPosition > 0 && mClient.GetBodyOffset() == 0) {
        // The server sent the whole file: it replaces the partial one.
        Log(kLogDownload, kLogInfo, "Server ignored the range; ", QuotedPath(data.file), " starts over");
        if (::ftruncate(fd, 0) != 0)
            return kStateFailed;
    }
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    mProgress.store(mClient.GetProgress());
    int status = kStateDownloading;
    while (mClient.HasBytesToRead()) {
        // Reading no bytes ends the loop as a stop.
        if (mClient.Read(out) == 0) {
            status = kStateStopped;
            break;
        }
        mProgress.store(mClient.GetProgress());
        mPosition = mClient.GetPosition();
        // A negative position is logged as a write failure and fails the download.
        if (mPosition < 0) {
            Log(kLogDownload, kLogError, "Error while downloading ", data.url, " to ", data.file, " : write failed");
            return kStateFailed;
        }
        if (StopRequested(job)) {
            status = kStateStopped;
            break;
        }
    }
    // The client's own result overrides the loop: Interrupted gives Stopped and Failed gives
    // Failed. Otherwise Downloading means the body was read to its end.
    if (mClient.GetResult() == HttpClient::kResultInterrupted)
        status = kStateStopped;
    else if (mClient.GetResult() == HttpClient::kResultFailed)
        status = kStateFailed;
    return status;
}

int DownloaderBackgrounder::RefuseOversize(Job job, const Data& data)
{
    Log(kLogDownload, kLogError, "The server offers ", mTotalLength, " bytes for ", QuotedPath(data.file), " while its description announces ",
        data.size, "; the download is refused");
    std::error_code error;
    // The kept part from an earlier run is removed as well.
    std::filesystem::remove(data.file, error);
    SetFailureReason(job, "the server offers more than the " + std::to_string(data.size) + " bytes the update announces");
    return kStateFailed;
}

int DownloaderBackgrounder::CheckDownload(const Data& data)
{
    // Only a file of known size with a checksum counts as verified: what is
    // installed afterwards runs with administrator rights.
    int verdict = kStateVerified;
    // Every check runs even after one fails, so each mismatch is logged. The size must match the
    // length the server announced, not data.size.
    if (mTotalLength < 1) {
        Log(kLogDownload, kLogError, "Invalid expected size for ", data.file, " (", mTotalLength, ")");
        verdict = kStateFailed;
    } else {
        mPosition = Check::ComputeSize(data.file);
        if (mPosition != mTotalLength) {
            Log(kLogDownload, kLogError, "The size of ", data.file, " is ", mPosition, " while ", mTotalLength, " is expected");
            verdict = kStateFailed;
        }
    }
    std::string computed;
    if (!data.checksum.empty()) {
        computed = Check::ComputeChecksum(data.file);
        Log(kLogDownload, kLogDebug, "Checksum : '", computed, "'. Expected: '", data.checksum, "'");
        if (!Check::SameHex(computed, data.checksum)) {
            Log(kLogDownload, kLogError, "Bad checksum for ", data.file);
            verdict = kStateFailed;
        }
    } else {
        Log(kLogDownload, kLogWarning, "No expected checksum for ", data.file, ". Can't verify download.");
        verdict = kStateFailed;
    }
    // SHA-256 is checked only when the description gives one.
    if (!data.sha256.empty() && !Check::SameHex(Check::ComputeSha256(data.file), data.sha256)) {
        Log(kLogDownload, kLogError, "Bad SHA-256 checksum for ", data.file);
        verdict = kStateFailed;
    }
    std::lock_guard<std::mutex> lock(mChecksumMutex);
    // The computed MD5 is kept even on a failed verdict, and is empty when no checksum was
    // expected.
    mChecksum = computed;
    return verdict;
}

} // namespace Tobrisk::UpdateManager
