#include "HttpClient.h"

#include "CLog.h"
#include "TlsClientContext.h"
#include "UrlText.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/String.h>

#include <algorithm>
#include <sstream>

namespace Tobrisk::UpdateManager {

namespace {

constexpr const char* kDefaultScheme = "http://";
constexpr const char* kSchemeHttp = "http";
constexpr const char* kSchemeHttps = "https";
constexpr const char* kRangeField = "Range";
constexpr const char* kContentRangeField = "Content-Range";

// Reads a decimal number of at most 19 digits; false for anything else.
bool ParseDecimal(const std::string& text, std::int64_t& value)
{
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The first byte position of a "bytes first-last/total" field; -1 when the
// field does not have that form.
std::int64_t ContentRangeStart(const std::string& field)
{
    const std::string prefix = "bytes ";
    if (field.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string::size_type dash = field.find('-', prefix.size());
    std::int64_t start = -1;
    if (dash == std::string::npos || !ParseDecimal(field.substr(prefix.size(), dash - prefix.size()), start))
        return -1;
    return start;
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout) : mTimeout(timeout)
{
    mSession = std::make_unique<Poco::Net::HTTPClientSession>();
    mSessionScheme = kSchemeHttp;
    mSession->setTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(mTimeout.count()) * 1000));
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::StartingAt(std::int64_t offset)
{
    mStartingAt.store(offset);
    return *this;
}

HttpClient& HttpClient::Within(std::chrono::milliseconds deadline)
{
    mDeadline = deadline;
    return *this;
}

HttpClient& HttpClient::AtLeast(std::int64_t bytes, std::chrono::milliseconds window)
{
    mMinBytes = bytes;
    mWindow = window;
    return *this;
}

void HttpClient::StartClock()
{
    const Clock::time_point now = Clock::now();
    mRequestEnd = now + mDeadline;
    mWindowEnd = now + mWindow;
    mWindowBytes = 0;
}

HttpClient::Clock::time_point HttpClient::NextDeadline() const
{
    Clock::time_point next = Clock::time_point::max();
    if (mDeadline.count() > 0)
        next = mRequestEnd;
    // A window that has its bytes already lets the request wait to the end
    // of the next one.
    if (mMinBytes > 0)
        next = std::min(next, mWindowBytes >= mMinBytes ? mWindowEnd + mWindow : mWindowEnd);
    return next;
}

void HttpClient::CountReceived(std::int64_t count)
{
    if (mMinBytes <= 0)
        return;
    // A window that ended short is not passed: its deadline stays, and the
    // watchdog cuts the request.
    const Clock::time_point now = Clock::now();
    while (now >= mWindowEnd && mWindowBytes >= mMinBytes) {
        mWindowEnd += mWindow;
        mWindowBytes = 0;
    }
    mWindowBytes += count;
    mWatchdog.Postpone(NextDeadline());
}

void HttpClient::SetConnectTimeout()
{
    // The connection may take no longer than the request has left; receives
    // keep the per-receive time-out, the watchdog bounds them as a whole.
    const Clock::time_point deadline = NextDeadline();
    const Clock::time_point now = Clock::now();
    std::chrono::microseconds connect = mTimeout;
    if (deadline != Clock::time_point::max())
        connect = std::max(std::chrono::microseconds(1), std::min(connect, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now)));
    const Poco::Timespan receive(static_cast<Poco::Timespan::TimeDiff>(mTimeout.count()) * 1000);
    const Poco::Timespan limited(static_cast<Poco::Timespan::TimeDiff>(connect.count()));
    mSession->setTimeout(limited, limited, receive);
}

void HttpClient::LogTimeOut() const
{
    if (mDeadline.count() > 0 && Clock::now() >= mRequestEnd)
        Log(kLogWeb, kLogError, "Request to ", mUrl, " given up: no complete answer in ", mDeadline.count(), " ms");
    else
        Log(kLogWeb, kLogError, "Request to ", mUrl, " given up: fewer than ", mMinBytes, " bytes in ", mWindow.count(), " ms");
}

void HttpClient::BeginRequest()
{
    // A body left unread (a download stopped mid-way) would be taken for the
    // next answer on a kept connection; a connection the watchdog shut down
    // is no use to the next request either.
    if (mResponseStream != nullptr || mWatchdog.HasFired())
        ResetSession();
    mWatchdog.Reset();
    mConnectTooLate = false;
    StartClock();
    mResult = kResultNone;
    mProgress.store(0.0);
    mBytesRead = 0;
    mSetupSucceeded = false;
    mResponseStream = nullptr;
    mHttpStatus = 0;
    mBodyOffset.store(mStartingAt.load());
}

void HttpClient::ResetSession()
{
    mWatchdog.Disarm();
    mResponseStream = nullptr;
    mSession->reset();
}

void HttpClient::PrepareSession(const Poco::URI& uri)
{
    const std::string scheme = Poco::toLower(uri.getScheme());
    if (scheme == mSessionScheme && mSession->getHost() == uri.getHost() && mSession->getPort() == uri.getPort())
        return;
    if (scheme == kSchemeHttps)
        mSession = std::make_unique<Poco::Net::HTTPSClientSession>(uri.getHost(), uri.getPort(), TlsClientContext::Get());
    else
        mSession = std::make_unique<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
    mSessionScheme = scheme;
    mSession->setKeepAlive(true);
    mSession->setTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(mTimeout.count()) * 1000));
}

HttpClient& HttpClient::Setup(const std::string& url)
{
    BeginRequest();
    // A URL keeps the scheme it has; only a bare host/path is taken as http.
    const std::string full = UrlText::HasScheme(url) ? url : kDefaultScheme + url;
    mUrl = UrlText::MaskUserInfo(url);
    Poco::URI uri;
    try {
        uri = Poco::URI(full);
    } catch (const Poco::Exception& error) {
        Log(kLogWeb, kLogError, "Invalid URL ", UrlText::MaskUserInfo(url), ": ", error.displayText());
        mResult = kResultConnectionFailed;
        return *this;
    }
    const std::string scheme = Poco::toLower(uri.getScheme());
    if (scheme != kSchemeHttp && scheme != kSchemeHttps) {
        Log(kLogWeb, kLogError, "Unsupported scheme in ", UrlText::MaskUserInfo(url));
        mResult = kResultConnectionFailed;
        return *this;
    }
    Log(kLogWeb, kLogDebug, "Request URI: ", UrlText::MaskUserInfo(uri.toString()));
    try {
        if (!SendRequest(uri, url))
            return *this;
        ReadAnswerHeader();
    } catch (const std::exception& error) {
        const Poco::Exception* pocoError = dynamic_cast<const Poco::Exception*>(&error);
        Log(kLogWeb, kLogError, "Error connecting to ", UrlText::MaskUserInfo(url), ": ",
            pocoError != nullptr ? pocoError->displayText() : std::string(error.what()));
        mConnectTooLate = Clock::now() >= NextDeadline();
        if (HasTimedOut())
            LogTimeOut();
        mSetupSucceeded = false;
        ResetSession();
        mResult = kResultConnectionFailed;
    }
    return *this;
}

bool HttpClient::SendRequest(const Poco::URI& uri, const std::string& url)
{
    PrepareSession(uri);
    std::string target = uri.getPathAndQuery();
    if (target.empty())
        target = "/";
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, target, Poco::Net::HTTPMessage::HTTP_1_1);
    const std::string userInfo = uri.getUserInfo();
    if (!userInfo.empty()) {
        const std::string::size_type colon = userInfo.find(':');
        const std::string user = userInfo.substr(0, colon);
        const std::string password = colon == std::string::npos ? std::string() : userInfo.substr(colon + 1);
        // Basic credentials are readable by anyone on the path: they travel
        // only inside TLS.
        if (mSessionScheme == kSchemeHttps) {
            Log(kLogWeb, kLogDebug, "Authenticate with ", user, ":***");
            Poco::Net::HTTPBasicCredentials(user, password).authenticate(request);
        } else {
            Log(kLogWeb, kLogWarning, "Credentials are not sent over plain HTTP to ", UrlText::MaskUserInfo(url));
        }
    }
    if (mStartingAt.load() > 0)
        request.set(kRangeField, "bytes=" + std::to_string(mStartingAt.load()) + "-");
    SetConnectTimeout();
    // The request leaves now, not when the answer is asked for: a send that
    // fails makes the library reconnect, and the socket watched below must
    // be the one the answer comes on.
    mSession->sendRequest(request).flush();
    // From here the watchdog bounds the header and the body.
    if (const Clock::time_point deadline = NextDeadline(); deadline != Clock::time_point::max())
        mWatchdog.Arm(mSession->socket().impl()->sockfd(), deadline);
    std::istream& body = mSession->receiveResponse(mResponse);
    if (body.fail()) {
        mSetupSucceeded = false;
        ResetSession();
        mResult = kResultConnectionFailed;
        return false;
    }
    mResponseStream = &body;
    return true;
}

void HttpClient::ReadAnswerHeader()
{
    if (CSingleton<CLog>::getInstance()->IsWanted(kLogWeb, kLogDebug)) {
        std::ostringstream header;
        header << mResponse.getVersion() << ' ' << static_cast<int>(mResponse.getStatus()) << ' ' << mResponse.getReason() << "\r\n";
        mResponse.write(header);
        Log(kLogWeb, kLogDebug, "Response Header: ", header.str());
    }
    mHttpStatus = static_cast<int>(mResponse.getStatus());
    mContentLength.store(mResponse.hasContentLength() ? mResponse.getContentLength64() : -1);
    mSetupSucceeded = mHttpStatus == kStatusOk || mHttpStatus == kStatusPartialContent;
    // A whole file sent in answer to a range request starts at byte 0; taking
    // it as the continuation would append the file to its own beginning.
    if (mHttpStatus == kStatusOk)
        mBodyOffset.store(0);
    if (mHttpStatus == kStatusPartialContent && !CheckPartialAnswer())
        return;
    if (mHttpStatus == kStatusRangeNotSatisfiable)
        ReadRangeNotSatisfiable();
    UpdateProgress();
    // An answer whose body is not wanted is left unread; the connection is
    // closed so that its bytes cannot be taken for the next answer.
    if (!mSetupSucceeded)
        ResetSession();
}

bool HttpClient::CheckPartialAnswer()
{
    const std::string field = mResponse.get(kContentRangeField, "");
    if (ContentRangeStart(field) == mStartingAt.load())
        return true;
    Log(kLogWeb, kLogError, "Bad response header: Content-Range: ", field);
    mSetupSucceeded = false;
    mResult = kResultFailed;
    ResetSession();
    return false;
}

void HttpClient::ReadRangeNotSatisfiable()
{
    // Without the field the lookup raises, and the answer counts as a failed
    // exchange like any other broken header.
    const std::string field = mResponse.get(kContentRangeField);
    const std::string::size_type slash = field.rfind('/');
    if (slash == std::string::npos)
        return;
    std::int64_t total = 0;
    if (!ParseDecimal(field.substr(slash + 1), total)) {
        Log(kLogWeb, kLogError, "Bad response header: Content-Range: ", field);
        mResult = kResultFailed;
        return;
    }
    mBodyOffset.store(mStartingAt.load());
    mContentLength.store(total - mStartingAt.load());
    // A file that is already complete is a successful, empty answer.
    mSetupSucceeded = mContentLength.load() == 0;
}

void HttpClient::UpdateProgress()
{
    const std::int64_t total = GetTotalLenght();
    mProgress.store(total > 0 ? static_cast<double>(mPosition.load()) / static_cast<double>(total) : 0.0);
}

void HttpClient::EndBody(int result)
{
    mWatchdog.Disarm();
    if (result != kResultComplete && HasTimedOut())
        LogTimeOut();
    mResult = result;
    mResponseStream = nullptr;
}

bool HttpClient::HasBytesToRead()
{
    if (mResponseStream == nullptr)
        return false;
    const std::int64_t contentLength = mContentLength.load();
    if (mResponseStream->eof()) {
        // A body that ends cleanly before its announced length is as
        // incomplete as a broken one: the caller must resume it.
        if (contentLength >= 0 && mBytesRead < contentLength) {
            EndBody(kResultInterrupted);
            ResetSession();
            return false;
        }
        EndBody(kResultComplete);
        return false;
    }
    if (mBytesRead >= contentLength) {
        EndBody(kResultComplete);
        if (contentLength < 0)
            ResetSession();
        return false;
    }
    if (mResponseStream->good())
        return true;
    EndBody(mPosition.load() < GetTotalLenght() ? kResultInterrupted : kResultFailed);
    ResetSession();
    return false;
}

std::int64_t HttpClient::Read(std::ostream& out)
{
    if (mResponseStream == nullptr)
        return 0;
    std::int64_t n = 0;
    try {
        // Only the first byte is waited for; the rest is what the library
        // already holds. A server that drips never holds a block back, and
        // what arrived is on disk when the transfer is cut.
        mResponseStream->read(mBuffer.data(), 1);
        n = mResponseStream->gcount();
        if (n > 0)
            n += mResponseStream->readsome(mBuffer.data() + 1, static_cast<std::streamsize>(mBuffer.size() - 1));
    } catch (const std::exception&) {
        mResponseStream->setstate(std::ios::badbit);
    }
    if (n > 0) {
        out.write(mBuffer.data(), static_cast<std::streamsize>(n));
        // Flushed after every block, so a broken transfer leaves every byte
        // received so far on disk for the next resume.
        out.flush();
        mPosition.store(out.fail() ? -1 : static_cast<std::int64_t>(out.tellp()));
        UpdateProgress();
        mBytesRead += n;
        CountReceived(n);
    }
    if (mResponseStream->bad()) {
        std::istream* stream = mResponseStream;
        mSession->reset();
        mResponseStream = stream;
    }
    return n;
}

} // namespace Tobrisk::UpdateManager
