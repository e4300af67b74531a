/*
 * Exercises HttpClient against a scripted local server: each test builds answers with
 * TestHttpServer, drives the client through Fetch or by hand through Setup, HasBytesToRead and
 * Read, then checks the setup flag, the result code, the bytes written and what the server
 * received. Setup comes first, Read is called only while HasBytesToRead holds, and GetResult is
 * read once reading ends, because the body decides between a complete and an interrupted result.
 * Several tests reuse one client across requests to check that an unread or refused answer leaves
 * it usable and that its connection is kept per server. Captured logs show that credentials are
 * masked.
 */
#include "HttpClient.h"
#include "LogCapture.h"
#include "TestHttpServer.h"
#include "TestTlsServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::kExchangeTimeout;
using Tobrisk::Testing::TestAnswer;
using Tobrisk::Testing::TestHttpServer;
using Tobrisk::Testing::TestRequest;

namespace {

// Builds a deterministic body of the given size; for example i = 0 gives 'a', i = 1 gives 'h' and
// i = 251 gives (1757 + 1) % 26 = 16, 'q'.
std::string FileOf(std::size_t size)
{
    std::string file(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        file[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return file;
}

// What one Fetch saw; Fetch overwrites every field, so the defaults are never read.
struct Fetched {
    bool setup = false;
    int result = -1;
    std::string body;
    std::int64_t total = 0;
};

Fetched Fetch(HttpClient& client, const std::string& url, std::int64_t offset = 0)
{
    Fetched fetched;
    // StartingAt returns the client, so the offset applies to this Setup; at offset 0 no Range
    // header is sent, as the first test checks.
    client.StartingAt(offset).Setup(url);
    fetched.setup = client.HasSetupSucceeded();
    fetched.total = client.GetTotalLenght();
    std::ostringstream out;
    // The body loop runs only after a successful setup, so a refused or failed setup always yields
    // an empty body.
    if (fetched.setup)
        while (client.HasBytesToRead())
            client.Read(out);
    // Read after the loop because how the body ended decides between Complete and Interrupted.
    fetched.result = client.GetResult();
    fetched.body = out.str();
    return fetched;
}

} // namespace

TEST(HttpClient, WholeBodyArrivesComplete)
{
    const std::string file = FileOf(50000);
    TestHttpServer server([&](const TestRequest&) {
        TestAnswer answer;
        answer.body = file;
        return answer;
    });
    HttpClient client(kExchangeTimeout);
    const Fetched fetched = Fetch(client, server.Url() + "/file.tar.gz");
    EXPECT_TRUE(fetched.setup);
    EXPECT_EQ(fetched.result, HttpClient::kResultComplete);
    EXPECT_EQ(fetched.body, file);
    EXPECT_EQ(fetched.total, 50000);
    // Progress reaches exactly 1.0 once all 50000 bytes have been read.
    EXPECT_DOUBLE_EQ(client.GetProgress(), 1.0);
    EXPECT_EQ(server.Requests().at(0).target, "/file.tar.gz");
    // The missing header reads as "", which shows that an offset of 0 sends no Range.
    EXPECT_EQ(server.Requests().at(0).Header("range"), "");
}

// Each row scripts the server's answer to a request for a 5000-byte file.
TEST(HttpClient, RangeAnswers)
{
    const std::string file = FileOf(5000);
    struct Case {
        const char* name;
        std::int64_t offset;
        std::function<TestAnswer(const TestRequest&)> answer;
        bool setup;
        int result;
        std::int64_t total;
        std::string body;
    };
    // Makes a 416 answer factory; a null argument leaves Content-Range out, and the table expects
    // a connection failure then rather than a complete file.
    const auto refused = [](const char* contentRange) {
        return [contentRange](const TestRequest&) {
            TestAnswer answer = TestAnswer::Status(416, "Range Not Satisfiable");
            if (contentRange != nullptr)
                answer.headers.emplace_back("Content-Range", contentRange);
            return answer;
        };
    };
    // Built by the test server's RangeOf from the request and the file; the "resume with 206" row
    // expects file.substr(1000) for offset 1000.
    const auto served = [&file](const TestRequest& request) { return TestAnswer::RangeOf(request, file); };
    // A 200 with the whole file ignores the Range; the client must start over, so the expected
    // body is the whole file, not the tail after the offset.
    const auto wholeAnyway = [&file](const TestRequest&) {
        TestAnswer answer;
        answer.body = file;
        return answer;
    };
    // A 206 whose Content-Range starts at 0 although 1000 was asked: appending it would put bytes
    // at the wrong place, so the row expects a failed setup.
    const auto wrongStart = [&file](const TestRequest&) {
        TestAnswer answer = TestAnswer::Status(206, "Partial Content");
        answer.headers.emplace_back("Content-Range", "bytes 0-4999/5000");
        answer.body = file;
        return answer;
    };
    const Case cases[] = {
        {"resume with 206", 1000, served, true, HttpClient::kResultComplete, 5000, file.substr(1000)},
        {"416, file already complete", 5000, refused("bytes */5000"), true, HttpClient::kResultComplete, 5000, ""},
        {"416, file not complete", 4000, refused("bytes */5000"), false, HttpClient::kResultNone, 5000, ""},
        {"416 without Content-Range", 4000, refused(nullptr), false, HttpClient::kResultConnectionFailed, -1, ""},
        {"416 with a total that is no number", 4000, refused("bytes */abc"), false, HttpClient::kResultFailed, -1, ""},
        {"200 to a range request starts over", 1000, wholeAnyway, true, HttpClient::kResultComplete, 5000, file},
        {"206 from another offset", 1000, wrongStart, false, HttpClient::kResultFailed, -1, ""},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.answer);
        HttpClient client(kExchangeTimeout);
        const Fetched fetched = Fetch(client, server.Url() + "/f", c.offset);
        EXPECT_EQ(fetched.setup, c.setup) << c.name;
        EXPECT_EQ(fetched.result, c.result) << c.name;
        // A total of -1 marks rows where the client's total is not checked.
        if (c.total >= 0) {
            EXPECT_EQ(fetched.total, c.total) << c.name;
        }
        EXPECT_EQ(fetched.body, c.body) << c.name;
        // Every row's request carries an open-ended range such as "bytes=1000-", even the ones the
        // server refuses.
        EXPECT_EQ(server.Requests().at(0).Header("range"), "bytes=" + std::to_string(c.offset) + "-") << c.name;
    }
}

TEST(HttpClient, BrokenBodiesAreInterrupted)
{
    const std::string file = FileOf(40000);
    struct Case {
        const char* name;
        bool reset;
    };
    const Case cases[] = {{"reset mid-body", true}, {"clean close before the announced length", false}};
    for (const Case& c : cases) {
        TestHttpServer server([&](const TestRequest&) {
            TestAnswer answer;
            answer.body = file;
            // The server stops after 10000 of the 40000 bytes, either with a reset or with a clean
            // close short of the announced length.
            answer.cutAfter = 10000;
            answer.resetAtCut = c.reset;
            return answer;
        });
        HttpClient client(std::chrono::milliseconds(2000));
        const Fetched fetched = Fetch(client, server.Url() + "/f");
        EXPECT_TRUE(fetched.setup) << c.name;
        EXPECT_EQ(fetched.result, HttpClient::kResultInterrupted) << c.name;
        // Fewer than 10000 bytes may arrive, but what arrived must be the file's own first bytes.
        EXPECT_LE(fetched.body.size(), 10000u) << c.name;
        EXPECT_EQ(fetched.body, file.substr(0, fetched.body.size())) << c.name;
    }
}

TEST(HttpClient, StalledBodyTimesOutAsInterrupted)
{
    const std::string file = FileOf(20000);
    TestHttpServer server([&](const TestRequest&) {
        TestAnswer answer;
        answer.body = file;
        answer.stallAfter = 100;
        answer.stallTime = std::chrono::milliseconds(1000);
        return answer;
    });
    // The client's 50 ms timeout is far below the server's 1000 ms stall after 100 bytes.
    HttpClient client(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    const Fetched fetched = Fetch(client, server.Url() + "/f");
    // Finishing under 900 ms shows the client gave up on the stall instead of waiting it out;
    // setup still succeeds because the stall comes after body bytes began.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_TRUE(fetched.setup);
    EXPECT_EQ(fetched.result, HttpClient::kResultInterrupted);
}

TEST(HttpClient, ReadWritesWhatArrivedWithoutWaitingForAWholeBlock)
{
    const std::string file = FileOf(5000);
    TestHttpServer server([&](const TestRequest&) {
        TestAnswer answer;
        answer.body = file;
        answer.stallAfter = 100;
        answer.stallTime = std::chrono::milliseconds(1500);
        return answer;
    });
    HttpClient client(kExchangeTimeout);
    client.Setup(server.Url() + "/f");
    ASSERT_TRUE(client.HasSetupSucceeded());
    ASSERT_TRUE(client.HasBytesToRead());
    std::ostringstream out;
    const auto start = std::chrono::steady_clock::now();
    // The server stops for 1500 ms after 100 bytes, yet Read must return within 1000 ms with 1 to
    // 100 bytes, so it hands over what has arrived instead of waiting for a full block.
    const std::int64_t n = client.Read(out);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 100);
    EXPECT_EQ(out.str(), file.substr(0, static_cast<std::size_t>(n)));
    // The position advances by exactly the bytes written to the stream.
    EXPECT_EQ(client.GetPosition(), n);
}

// A window of 300 ms must bring 100 bytes: a body that drips is cut after
// its second window, one that only pauses within a window is not.
TEST(HttpClient, BodyBelowTheMinimumRateIsCutAndOneAboveItIsNot)
{
    const std::string file = FileOf(3000);
    struct Case {
        const char* name;
        bool drip;
        int result;
    };
    // After 1000 bytes the drip brings 3 bytes per 300 ms window, far below 100, so the client
    // gives up; the server's own end at 1030 bytes would come only after 30 bytes at 100 ms each,
    // 3 s, past the 2000 ms bound below.
    const Case cases[] = {
        {"one byte every 100 ms after 1000 bytes", true, HttpClient::kResultInterrupted},
        {"1000 bytes, then a pause of 200 ms", false, HttpClient::kResultComplete},
    };
    for (const Case& c : cases) {
        TestHttpServer server([&](const TestRequest&) {
            TestAnswer answer;
            answer.body = file;
            if (c.drip) {
                answer.dripAfter = 1000;
                answer.dripInterval = std::chrono::milliseconds(100);
                // Ends the drip in 3 s whatever the client does.
                answer.cutAfter = 1030;
                answer.resetAtCut = false;
            } else {
                answer.stallAfter = 1000;
                answer.stallTime = std::chrono::milliseconds(200);
            }
            return answer;
        });
        // Started before the client so its give-up message is captured.
        Testing::LogCapture capture({kLogWeb});
        HttpClient client(kExchangeTimeout);
        client.AtLeast(100, std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        const Fetched fetched = Fetch(client, server.Url() + "/f");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000)) << c.name;
        EXPECT_EQ(fetched.result, c.result) << c.name;
        // HasTimedOut tells a cut for a low rate from an ordinary end, and only the drip sets it.
        EXPECT_EQ(client.HasTimedOut(), c.drip) << c.name;
        EXPECT_EQ(capture.Contains("given up: fewer than 100 bytes in 300 ms"), c.drip) << c.name;
        // The 1000 bytes sent before the drip or pause must all arrive, in order.
        EXPECT_GE(fetched.body.size(), 1000u) << c.name;
        EXPECT_EQ(fetched.body, file.substr(0, fetched.body.size())) << c.name;
    }
}

TEST(HttpClient, UnreachableServerIsAConnectionFailure)
{
    Testing::LogCapture capture({kLogWeb});
    HttpClient client(kExchangeTimeout);
    // No scheme and a port nothing listens on; the log quotes the URL as given, followed by the
    // error text.
    const std::string url = "127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";
    const Fetched fetched = Fetch(client, url);
    EXPECT_FALSE(fetched.setup);
    EXPECT_EQ(fetched.result, HttpClient::kResultConnectionFailed);
    EXPECT_TRUE(capture.Contains("Error connecting to " + url + ": ")) << capture.All();
}

TEST(HttpClient, AnswerWithoutContentLengthReadsNothing)
{
    TestHttpServer server([](const TestRequest&) {
        TestAnswer answer = TestAnswer::Json("{\"a\": 1}");
        // Without Content-Length the client reads no body yet reports kResultComplete.
        answer.sendContentLength = false;
        return answer;
    });
    HttpClient client(kExchangeTimeout);
    const Fetched first = Fetch(client, server.Url() + "/a");
    EXPECT_TRUE(first.setup);
    EXPECT_EQ(first.result, HttpClient::kResultComplete);
    EXPECT_EQ(first.body, "");
    // The unread body must not be taken for the next answer.
    const Fetched second = Fetch(client, server.Url() + "/b");
    EXPECT_TRUE(second.setup);
    // Two requests on the server show that the second Fetch reached it with a fresh request on the
    // same client.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(HttpClient, ErrorStatusIsNotReadAndTheClientGoesOn)
{
    TestHttpServer server([](const TestRequest& request) {
        if (request.target == "/missing") {
            TestAnswer answer = TestAnswer::Status(404, "Not Found");
            answer.body = "not here";
            return answer;
        }
        return TestAnswer::Json("{}");
    });
    HttpClient client(kExchangeTimeout);
    const Fetched missing = Fetch(client, server.Url() + "/missing");
    // A 404 gives a failed setup with kResultNone rather than a connection failure, and its body
    // "not here" is never read; GetHttpStatus still reports the code.
    EXPECT_FALSE(missing.setup);
    EXPECT_EQ(missing.result, HttpClient::kResultNone);
    EXPECT_EQ(client.GetHttpStatus(), 404);
    const Fetched found = Fetch(client, server.Url() + "/found");
    // The same client then completes a normal request and reads its body.
    EXPECT_EQ(found.result, HttpClient::kResultComplete);
    EXPECT_EQ(found.body, "{}");
}

TEST(HttpClient, SessionIsKeptForOneServerAndMovedForAnother)
{
    const auto answer = [](const TestRequest&) { return TestAnswer::Json("{}"); };
    TestHttpServer first(answer);
    TestHttpServer second(answer);
    HttpClient client(kExchangeTimeout);
    EXPECT_EQ(Fetch(client, first.Url() + "/1").result, HttpClient::kResultComplete);
    EXPECT_EQ(Fetch(client, first.Url() + "/2").result, HttpClient::kResultComplete);
    // /1 and /2 share one connection to the first server; /3 opens one to the second, and going
    // back for /4 needs a new one, so only one server's session is held at a time.
    EXPECT_EQ(first.ConnectionCount(), 1);
    EXPECT_EQ(Fetch(client, second.Url() + "/3").result, HttpClient::kResultComplete);
    EXPECT_EQ(second.ConnectionCount(), 1);
    EXPECT_EQ(Fetch(client, first.Url() + "/4").result, HttpClient::kResultComplete);
    EXPECT_EQ(first.ConnectionCount(), 2);
}

TEST(HttpClient, SchemeIsKeptOrTakenAsHttp)
{
    TestHttpServer server([](const TestRequest&) { return TestAnswer::Json("{}"); });
    // A bare host and port, a capitalised scheme and a plain one; each gets a new client so an
    // earlier session cannot hide a wrong scheme.
    const std::string urls[] = {server.HostPort() + "/bare", "HTTP://" + server.HostPort() + "/capitals", server.Url() + "/plain"};
    for (const std::string& url : urls) {
        HttpClient client(kExchangeTimeout);
        EXPECT_EQ(Fetch(client, url).result, HttpClient::kResultComplete) << url;
    }
}

TEST(HttpClient, HttpsPeerWithSelfSignedCertificateIsRefused)
{
    Testing::TestTlsServer server;
    Testing::LogCapture capture({kLogWeb});
    HttpClient client(std::chrono::milliseconds(2000));
    const std::string url = "https://user:secret@" + server.Url().substr(8) + "/x";
    const Fetched fetched = Fetch(client, url);
    EXPECT_FALSE(fetched.setup);
    EXPECT_EQ(fetched.result, HttpClient::kResultConnectionFailed);
    // The server saw a TLS client, so the scheme was kept; it never answered.
    EXPECT_GE(server.HandshakeAttempts(), 1);
    EXPECT_EQ(server.AnsweredCount(), 0);
    // The password is replaced by *** in both log lines and appears nowhere in the log.
    EXPECT_TRUE(capture.Contains("Authenticate with user:***")) << capture.All();
    EXPECT_TRUE(capture.Contains("Error connecting to https://user:***@")) << capture.All();
    EXPECT_FALSE(capture.Contains("secret")) << capture.All();
}

TEST(HttpClient, CredentialsNeverTravelOverPlainHttpNorReachTheLog)
{
    TestHttpServer server([](const TestRequest&) { return TestAnswer::Json("{}"); });
    Testing::LogCapture capture({kLogWeb});
    HttpClient client(kExchangeTimeout);
    const Fetched fetched = Fetch(client, "http://user:secret@" + server.HostPort() + "/x");
    EXPECT_EQ(fetched.result, HttpClient::kResultComplete);
    // No authorization header reaches a plain http server, yet the request still completes.
    EXPECT_EQ(server.Requests().at(0).Header("authorization"), "");
    EXPECT_TRUE(capture.Contains("Request URI: http://user:***@")) << capture.All();
    EXPECT_FALSE(capture.Contains("secret")) << capture.All();
}

TEST(HttpClient, BadUrlsBecomeResultsNotExceptions)
{
    // An unclosed IPv6 bracket and an ftp scheme; both must surface through HasSetupSucceeded and
    // GetResult instead of an exception.
    const std::string urls[] = {"http://[::1", "ftp://127.0.0.1/file"};
    for (const std::string& url : urls) {
        HttpClient client(kExchangeTimeout);
        EXPECT_NO_THROW(client.Setup(url)) << url;
        EXPECT_FALSE(client.HasSetupSucceeded()) << url;
        EXPECT_EQ(client.GetResult(), HttpClient::kResultConnectionFailed) << url;
    }
}

TEST(HttpClient, ReadIntoAFailedStreamConsumesTheBlock)
{
    TestHttpServer server([](const TestRequest&) { return TestAnswer::Json("{\"x\": 1}"); });
    HttpClient client(kExchangeTimeout);
    client.Setup(server.Url() + "/x");
    ASSERT_TRUE(client.HasBytesToRead());
    std::ostringstream failed;
    failed.setstate(std::ios::badbit);
    // Read returns 8, the length of {"x": 1}, although the stream took nothing, so the block
    // counts as consumed.
    EXPECT_EQ(client.Read(failed), 8);
    // After the failed write the position becomes -1 and the progress negative, which is how the
    // lost bytes show afterwards.
    EXPECT_EQ(client.GetPosition(), -1);
    EXPECT_LT(client.GetProgress(), 0.0);
}
