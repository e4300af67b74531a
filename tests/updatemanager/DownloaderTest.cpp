/*
 * Drives DownloaderBackgrounder, here called Downloader, against a local TestHttpServer whose
 * answer each test scripts, using ranges, cuts, drips, stalls and status codes. A test builds a
 * job with Request and waits with Finish until HasStopped. It then checks three things: the final
 * state (verified, stopped to be resumed, or failed), the file on disk, and the Range header each
 * request carried. Together the tests cover when a partial file is resumed or restarted, size and
 * checksum checks, the minimum-rate cut, links at the target path, stop/start cycles, and a new
 * job replacing a running one. They also cover destruction mid-download, then the Check helpers
 * and DownloadLocation's file-name rules.
 */
#include "Check.h"
#include "DownloadLocation.h"
#include "DownloaderBackgrounder.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "WaitFor.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TempFolder;
using Tobrisk::Testing::TestAnswer;
using Tobrisk::Testing::TestHttpServer;
using Tobrisk::Testing::TestRequest;
using Tobrisk::Testing::WaitFor;
using Downloader = DownloaderBackgrounder;

namespace {

// Passed to every downloader built here.
constexpr std::chrono::milliseconds kTimeout{3000};

// Deterministic bytes whose pattern drifts, so a doubled or misplaced chunk changes the file. For
// example, byte 1 is 131 and byte 977 is (127987 + 1) & 0xFF = 244.
std::string InstallerBytes(std::size_t size)
{
    std::string file(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        file[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return file;
}

// Hex digest of the content; the downloader must match it to reach the verified state.
std::string Md5(const std::string& content)
{
    Poco::MD5Engine engine;
    engine.update(content);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

bool Settled(const Downloader& downloader)
{
    return downloader.HasStopped();
}

// Waits at most 5 s; on a timeout the expectation fails, but the current status is still returned
// for the caller's check.
int Finish(const Downloader& downloader)
{
    EXPECT_TRUE(WaitFor([&] { return Settled(downloader); }, std::chrono::milliseconds(5000)));
    return downloader.GetStatus();
}

// The declared size is always the full content's size, and from is the resume offset passed to the
// downloader.
Downloader::Data Request(const TestHttpServer& server, const std::string& file, const std::string& content, std::int64_t from = 0)
{
    Downloader::Data data;
    data.url = server.Url() + "/k2.tar.gz";
    data.file = file;
    data.checksum = Md5(content);
    data.size = static_cast<std::int64_t>(content.size());
    data.startingPosition = from;
    return data;
}

std::int64_t SizeOf(const std::string& path)
{
    // Reports 0 for a missing file, as the Check test shows, so a first cycle starts from offset
    // 0.
    return Check::ComputeSize(path);
}

} // namespace

TEST(Downloader, FreshDownloadIsVerified)
{
    const std::string content = InstallerBytes(100000);
    TestHttpServer server([&](const TestRequest& request) { return TestAnswer::RangeOf(request, content); });
    TempFolder folder;
    Downloader downloader("soft/K2", kTimeout);
    downloader.StartDownload(Request(server, folder / "k2.tar.gz", content));
    EXPECT_EQ(Finish(downloader), Downloader::kStateVerified);
    EXPECT_EQ(Testing::ReadFile(folder / "k2.tar.gz"), content);
    EXPECT_EQ(downloader.GetChecksum(), Md5(content));
    EXPECT_DOUBLE_EQ(downloader.GetProgress(), 1.0);
}

TEST(Downloader, ResetMidBodyStopsAndTheNextStartResumes)
{
    const std::string content = InstallerBytes(120000);
    std::atomic<int> answers{0};
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        // Only the first answer is cut after 50000 bytes; the resumed request receives the rest
        // intact.
        if (answers.fetch_add(1) == 0)
            answer.cutAfter = 50000;
        return answer;
    });
    TempFolder folder;
    const std::string file = folder / "k2.tar.gz";
    Downloader downloader("soft/K2", kTimeout);
    downloader.StartDownload(Request(server, file, content));
    // A cut connection leaves the job stopped, not failed, so it can be resumed.
    EXPECT_EQ(Finish(downloader), Downloader::kStateStopped);
    const std::int64_t kept = SizeOf(file);
    EXPECT_GT(kept, 0);
    // At most the 50000 bytes sent can be on disk.
    EXPECT_LE(kept, 50000);
    downloader.StartDownload(Request(server, file, content, kept));
    EXPECT_EQ(Finish(downloader), Downloader::kStateVerified);
    EXPECT_EQ(Testing::ReadFile(file), content);
    // The second request must ask for exactly the bytes after what was kept.
    EXPECT_EQ(server.Requests().at(1).Header("range"), "bytes=" + std::to_string(kept) + "-");
}

// Each row starts one download of a 30000-byte file against a scripted
// server, with what lies on disk before, and checks the outcome.
TEST(Downloader, OutcomeTable)
{
    const std::string content = InstallerBytes(30000);
    struct Case {
        const char* name;
        std::function<TestAnswer(const TestRequest&)> answer;
        std::string onDisk;          // file content before the download ("" = no file)
        std::int64_t from;           // resume offset given
        std::string checksum;        // expected MD5 given ("-" = the right one)
        int status;
        bool fileIsContent;
        const char* range;           // Range header of the first request
    };
    // Serves the byte range the request asks for, through the test server's helper.
    const auto ranged = [&](const TestRequest& request) { return TestAnswer::RangeOf(request, content); };
    // Ignores any Range and always sends the whole file.
    const auto whole = [&](const TestRequest&) {
        TestAnswer answer;
        answer.body = content;
        return answer;
    };
    const auto noLength = [&](const TestRequest&) {
        TestAnswer answer;
        answer.body = content;
        answer.sendContentLength = false;
        return answer;
    };
    // Announces and sends 20000 of the 30000 bytes the job expects.
    const auto truncated = [&](const TestRequest&) {
        TestAnswer answer;
        answer.body = content.substr(0, 20000);
        answer.headers.emplace_back("X-Note", "short");
        return answer;
    };
    const auto missing = [](const TestRequest&) { return TestAnswer::Status(404, "Not Found"); };
    // An upper-case copy of the right digest, to show that the comparison ignores case.
    std::string upper = Md5(content);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With 500 bytes on disk against an offset of 1000, or no file at all, the download restarts
    // without a Range. An offset equal to the full size draws a range past the end, yet still
    // verifies. A whole-file answer to a range replaces the part. An empty checksum fails.
    const Case cases[] = {
        {"resume from a matching partial file", ranged, content.substr(0, 1000), 1000, "-", Downloader::kStateVerified, true, "bytes=1000-"},
        {"partial file of another size starts over", ranged, std::string(500, 'x'), 1000, "-", Downloader::kStateVerified, true, ""},
        {"offset without a file starts over", ranged, "", 1000, "-", Downloader::kStateVerified, true, ""},
        {"complete file, server answers 416", ranged, content, 30000, "-", Downloader::kStateVerified, true, "bytes=30000-"},
        {"whole file in answer to a range replaces the part", whole, content.substr(0, 1000), 1000, "-", Downloader::kStateVerified, true, "bytes=1000-"},
        {"checksum in capitals", ranged, "", 0, upper, Downloader::kStateVerified, true, ""},
        {"checksum mismatch", ranged, "", 0, Md5("other"), Downloader::kStateFailed, true, ""},
        {"no checksum", ranged, "", 0, "", Downloader::kStateFailed, true, ""},
        {"no Content-Length", noLength, "", 0, "-", Downloader::kStateFailed, false, ""},
        {"size differs from the announced one", truncated, "", 0, "-", Downloader::kStateFailed, false, ""},
        {"404", missing, "", 0, "-", Downloader::kStateFailed, false, ""},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.answer);
        TempFolder folder;
        const std::string file = folder / "k2.tar.gz";
        // An empty onDisk writes no file, so no row starts from a zero-byte partial file.
        if (!c.onDisk.empty())
            Testing::WriteFile(file, c.onDisk);
        Downloader downloader("soft/K2", kTimeout);
        Downloader::Data data = Request(server, file, content, c.from);
        if (c.checksum != "-")
            data.checksum = c.checksum;
        downloader.StartDownload(data);
        EXPECT_EQ(Finish(downloader), c.status) << c.name;
        // Checksum failures still leave the full content on disk, while network and size failures
        // do not.
        EXPECT_EQ(Testing::ReadFile(file) == content, c.fileIsContent) << c.name;
        ASSERT_FALSE(server.Requests().empty()) << c.name;
        EXPECT_EQ(server.Requests()[0].Header("range"), c.range) << c.name;
    }
}

// The 10000 bytes on disk are wrong, so the resumed file fails its digest. Exactly one more fetch
// without a Range must follow and verify.
TEST(Downloader, ResumedFileThatFailsItsChecksumIsFetchedOnceMoreFromTheStart)
{
    const std::string content = InstallerBytes(40000);
    TestHttpServer server([&](const TestRequest& request) { return TestAnswer::RangeOf(request, content); });
    TempFolder folder;
    const std::string file = folder / "k2.tar.gz";
    Testing::WriteFile(file, std::string(10000, 'x'));
    Downloader downloader("soft/K2", kTimeout);
    downloader.StartDownload(Request(server, file, content, 10000));
    EXPECT_EQ(Finish(downloader), Downloader::kStateVerified);
    EXPECT_EQ(Testing::ReadFile(file), content);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].Header("range"), "bytes=10000-");
    EXPECT_EQ(server.Requests()[1].Header("range"), "");
}

TEST(Downloader, PartialFileTheServerRefusesIsDeletedAndFetchedOnceFromTheStart)
{
    const std::string content = InstallerBytes(40000);
    const auto ranged = [&](const TestRequest& request) { return TestAnswer::RangeOf(request, content); };
    // Refuses a range without saying the file's size, answers the rest.
    const auto refusedBare = [&](const TestRequest& request) {
        if (!request.Header("range").empty())
            return TestAnswer::Status(416, "Range Not Satisfiable");
        return TestAnswer::RangeOf(request, content);
    };
    const auto alwaysRefused = [](const TestRequest&) { return TestAnswer::Status(416, "Range Not Satisfiable"); };
    struct Case {
        const char* name;
        std::function<TestAnswer(const TestRequest&)> answer;
        std::string onDisk;
        int status;
    };
    // The first row leaves 40018 bytes on disk for a 40000-byte file, so the offset lies past the
    // end. In the last row the restart is refused too, and the job stops after two requests
    // without looping.
    const Case cases[] = {
        {"partial file longer than the file", ranged, content + "junk after the end", Downloader::kStateVerified},
        {"416 without a total", refusedBare, content.substr(0, 1000), Downloader::kStateVerified},
        {"416 to every request: one restart only", alwaysRefused, content.substr(0, 1000), Downloader::kStateStopped},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.answer);
        TempFolder folder;
        const std::string file = folder / "k2.tar.gz";
        Testing::WriteFile(file, c.onDisk);
        Downloader downloader("soft/K2", kTimeout);
        downloader.StartDownload(Request(server, file, content, static_cast<std::int64_t>(c.onDisk.size())));
        EXPECT_EQ(Finish(downloader), c.status) << c.name;
        ASSERT_EQ(server.Requests().size(), 2u) << c.name;
        EXPECT_EQ(server.Requests()[0].Header("range"), "bytes=" + std::to_string(c.onDisk.size()) + "-") << c.name;
        EXPECT_EQ(server.Requests()[1].Header("range"), "") << c.name;
        // The refused part never stays.
        EXPECT_EQ(Testing::ReadFile(file), c.status == Downloader::kStateVerified ? content : "") << c.name;
    }
}

// The description announces 219 bytes; the server offers 8 MiB. Nothing past
// the announced size is kept, and the user is told why.
TEST(Downloader, AnswerLongerThanTheDescriptionAnnouncesIsRefusedAndItsFileRemoved)
{
    // 8 << 20 is 8388608 extra bytes served after the 219 the job declares.
    const std::string content = InstallerBytes(219);
    const std::string flood = content + InstallerBytes(8 << 20);
    struct Case {
        const char* name;
        std::string onDisk;
    };
    const Case cases[] = {{"fresh download", ""}, {"resumed download", content.substr(0, 100)}};
    for (const Case& c : cases) {
        TestHttpServer server([&](const TestRequest& request) { return TestAnswer::RangeOf(request, flood); });
        TempFolder folder;
        const std::string file = folder / "k2.tar.gz";
        if (!c.onDisk.empty())
            Testing::WriteFile(file, c.onDisk);
        Downloader downloader("soft/K2", kTimeout);
        downloader.StartDownload(Request(server, file, content, static_cast<std::int64_t>(c.onDisk.size())));
        EXPECT_EQ(Finish(downloader), Downloader::kStateFailed) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
        EXPECT_EQ(downloader.GetFailureReason(), "the server offers more than the 219 bytes the update announces") << c.name;
        // Refusing for excess length makes no second request, even on a resumed download.
        EXPECT_EQ(server.Requests().size(), 1u) << c.name;
    }
}

// A window of 300 ms must bring 100 bytes. The server sends 2000 bytes, then
// one every 100 ms: the download is cut as stopped (to be resumed), with the
// bytes that came on disk.
TEST(Downloader, DripIsCutByTheMinimumRateAndWhatArrivedIsKept)
{
    const std::string content = InstallerBytes(30000);
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        // After 2000 bytes the server sends one byte every 100 ms, so about 3 bytes per 300 ms
        // window, far below the 100 required.
        answer.dripAfter = 2000;
        answer.dripInterval = std::chrono::milliseconds(100);
        // Ends the drip in 4 s whatever the client does.
        answer.cutAfter = 2040;
        return answer;
    });
    TempFolder folder;
    const std::string file = folder / "k2.tar.gz";
    NetworkLimits limits;
    limits.rateWindow = std::chrono::milliseconds(300);
    limits.minBytesPerWindow = 100;
    Downloader downloader("soft/K2", kTimeout, limits);
    const auto start = std::chrono::steady_clock::now();
    downloader.StartDownload(Request(server, file, content));
    EXPECT_TRUE(WaitFor([&] { return Settled(downloader); }, std::chrono::milliseconds(2000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(downloader.GetStatus(), Downloader::kStateStopped);
    const std::string kept = Testing::ReadFile(file);
    EXPECT_GE(kept.size(), 2000u);
    // Whatever was kept must be an exact prefix of the content.
    EXPECT_EQ(kept, content.substr(0, kept.size()));
    EXPECT_EQ(downloader.GetFailureReason(), "the server sent fewer than 100 bytes in 300 ms");
}

TEST(Downloader, UnreachableServerStopsAndUnsupportedSchemeFails)
{
    TempFolder folder;
    Downloader downloader("soft/K2", kTimeout);
    Downloader::Data data;
    // No scheme and a port nothing listens on: a connection failure stops the job so it can be
    // retried. An ftp URL fails outright.
    data.url = "127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/k2.tar.gz";
    data.file = folder / "k2.tar.gz";
    data.checksum = Md5("");
    downloader.StartDownload(data);
    EXPECT_EQ(Finish(downloader), Downloader::kStateStopped);
    data.url = "ftp://127.0.0.1/k2.tar.gz";
    downloader.StartDownload(data);
    EXPECT_EQ(Finish(downloader), Downloader::kStateFailed);
}

TEST(Downloader, DownloadNeverFollowsALinkPlantedAtItsFile)
{
    const std::string content = InstallerBytes(1000);
    TestHttpServer server([&](const TestRequest& request) { return TestAnswer::RangeOf(request, content); });
    TempFolder folder;
    Testing::WriteFile(folder / "victim", "keep");
    // The path to be downloaded is a symlink to victim, whose 4 bytes match the resume offset
    // below.
    std::filesystem::create_symlink(folder / "victim", folder / "k2.tar.gz");
    Downloader downloader("soft/K2", kTimeout);
    // The link is 4 bytes long as the file it names; the offset makes the
    // downloader keep the path and open it.
    downloader.StartDownload(Request(server, folder / "k2.tar.gz", content, 4));
    EXPECT_EQ(Finish(downloader), Downloader::kStateFailed);
    // The job fails, and the file the link names keeps its content.
    EXPECT_EQ(Testing::ReadFile(folder / "victim"), "keep");
}

TEST(Downloader, StopRightAfterStartIsNotLost)
{
    const std::string content = InstallerBytes(60000);
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        // The server stalls 100 ms before the first byte, so the stop is issued while the job has
        // received nothing.
        answer.stallAfter = 0;
        answer.stallTime = std::chrono::milliseconds(100);
        return answer;
    });
    TempFolder folder;
    Downloader downloader("soft/K2", kTimeout);
    downloader.StartDownload(Request(server, folder / "k2.tar.gz", content));
    downloader.StopDownload(true);
    EXPECT_EQ(Finish(downloader), Downloader::kStateStopped);
}

TEST(Downloader, StopStartCyclesLoseAndDoubleNothing)
{
    const std::string content = InstallerBytes(300000);
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        answer.stallAfter = 20000;
        answer.stallTime = std::chrono::milliseconds(30);
        return answer;
    });
    TempFolder folder;
    const std::string file = folder / "k2.tar.gz";
    Downloader downloader("soft/K2", kTimeout);
    // Each cycle resumes from whatever is on disk, waits until the file grows or the job stops,
    // then stops it. The file must stay an exact prefix and the job must never fail.
    for (int cycle = 0; cycle < 6; ++cycle) {
        const std::int64_t from = SizeOf(file);
        downloader.StartDownload(Request(server, file, content, from));
        // The wait's result is not checked; a cycle that brought no bytes still stops and goes on.
        WaitFor([&] { return SizeOf(file) > from || downloader.HasStopped(); }, std::chrono::milliseconds(2000));
        downloader.StopDownload(true);
        EXPECT_NE(downloader.GetStatus(), Downloader::kStateFailed) << cycle;
        EXPECT_EQ(Testing::ReadFile(file), content.substr(0, static_cast<std::size_t>(SizeOf(file)))) << cycle;
    }
    downloader.StartDownload(Request(server, file, content, SizeOf(file)));
    EXPECT_EQ(Finish(downloader), Downloader::kStateVerified);
    EXPECT_EQ(Testing::ReadFile(file), content);
}

TEST(Downloader, NewStartReplacesTheRunningJobAndOwnsTheStatus)
{
    const std::string content = InstallerBytes(60000);
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        answer.stallAfter = 10000;
        answer.stallTime = std::chrono::milliseconds(50);
        return answer;
    });
    TempFolder folder;
    Downloader downloader("soft/K2", kTimeout);
    Downloader::Data bad = Request(server, folder / "first.tar.gz", content);
    bad.checksum = Md5("wrong");
    downloader.StartDownload(bad);
    // The first job would fail its digest; starting the second replaces it, and the final state
    // must be the second job's.
    downloader.StartDownload(Request(server, folder / "second.tar.gz", content));
    EXPECT_EQ(Finish(downloader), Downloader::kStateVerified);
    EXPECT_EQ(Testing::ReadFile(folder / "second.tar.gz"), content);
}

TEST(Downloader, DestroyedWhileDownloadingEndsPromptly)
{
    const std::string content = InstallerBytes(60000);
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        answer.stallAfter = 10000;
        answer.stallTime = std::chrono::milliseconds(50);
        return answer;
    });
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    {
        Downloader downloader("soft/K2", kTimeout);
        // Three jobs started in a row, then the destructor runs while one is stalled. The whole
        // scope must end within 2 s.
        for (int i = 0; i < 3; ++i)
            downloader.StartDownload(Request(server, folder / ("k2-" + std::to_string(i)), content));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
}

TEST(Check, SizesAndDigests)
{
    TempFolder folder;
    Testing::WriteFile(folder / "empty", "");
    Testing::WriteFile(folder / "abc", "abc");
    // Digests come out as lower-case hex, and a missing file gives an empty digest.
    EXPECT_EQ(Check::ComputeChecksum(folder / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Check::ComputeChecksum(folder / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Check::ComputeSha256(folder / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Check::ComputeChecksum(folder / "missing"), "");
    EXPECT_EQ(Check::ComputeSize(folder / "abc"), 3);
    // A folder and a missing path both report size 0.
    EXPECT_EQ(Check::ComputeSize(folder.Path()), 0);
    EXPECT_EQ(Check::ComputeSize(folder / "missing"), 0);
    EXPECT_TRUE(Check::SameHex("ABCdef", "abcDEF"));
    // Hex strings compare without regard to case, but strings of different lengths never match.
    EXPECT_FALSE(Check::SameHex("abc", "abcd"));
}

TEST(DownloadLocation, FileNamesFromUrls)
{
    struct Case {
        const char* url;
        const char* name;
    };
    // The name is the last path segment, percent-decoded, with the query and fragment dropped and
    // a space becoming '_'. Each non-ASCII byte becomes '_', so each two-byte é gives "__". Empty,
    // dot, dot-dot, hidden, dash-led and decoded-slash names give "".
    const Case cases[] = {
        {"http://h/files/K2-2.1.0.tar.gz", "K2-2.1.0.tar.gz"},
        {"http://h/files/K2%20Setup.tar.gz?token=1", "K2_Setup.tar.gz"},
        {"h:80/files/k2+x.tar.xz#frag", "k2+x.tar.xz"},
        {"http://h/files/", ""},
        {"http://h/files/..", ""},
        {"http://h/files/.", ""},
        {"http://h/files/%2E%2E", ""},
        {"http://h/files/a%2Fb", ""},
        {"http://h/files/.hidden", ""},
        {"http://h/files/-rf", ""},
        {"http://h", ""},
        {"http://h/t\xC3\xA9l\xC3\xA9.tar.gz", "t__l__.tar.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadLocation::FileNameFromUrl(c.url), c.name) << c.url;
    // FileFor joins the folder and the name, and gives "" when either is empty.
    EXPECT_EQ(DownloadLocation::FileFor("/d", "http://h/x.tar.gz"), "/d/x.tar.gz");
    EXPECT_EQ(DownloadLocation::FileFor("/d", "http://h/.."), "");
    EXPECT_EQ(DownloadLocation::FileFor("", "http://h/x.tar.gz"), "");
}

TEST(DownloadLocation, FolderFallsBackToTheHomesDownloads)
{
    TempFolder home;
    const char* saved = std::getenv("HOME");
    const std::string restore = saved != nullptr ? saved : "";
    // HOME is restored before the check, so a failing expectation does not leave it changed; an
    // unset HOME comes back as an empty one.
    setenv("HOME", home.Path().c_str(), 1);
    const std::string folder = DownloadLocation::Folder();
    setenv("HOME", restore.c_str(), 1);
    EXPECT_EQ(folder, home / "Downloads");
}
