/*
 * Tests the logger: the line format CLog writes, per-category thresholds, and the cap on a line
 * written to the sink. It also tests CLogBuffers, which keeps a ring per writing thread and a
 * worker thread that copies the rings to the sink. Sinks collect output in memory, and GateSink
 * can hold the worker inside a write so a test can fill a ring while the read position stays put.
 * Fields and LineWith pick a line apart by its " | " separators. Later tests cover string
 * replacement, the program path, CTiming and CSingleton.
 */
#include "CLog.h"
#include "CTiming.h"
#include "DyLibPath.h"
#include "LogCapture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <set>
#include <sstream>
#include <thread>

using namespace Tobrisk;
using Tobrisk::Testing::CaptureSink;
using Tobrisk::Testing::WaitFor;

namespace {

// Counts non-overlapping occurrences, resuming after each match: "aaaa" holds "aa" twice, not
// three times.
std::size_t CountOf(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::string::size_type at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Holds the log worker inside its first write of a text carrying the marker,
// so that a test decides when the worker reads the rings again.
class GateSink : public ILogSink {
public:
    explicit GateSink(std::string marker) : mMarker(std::move(marker)) {}
    // Runs on the worker thread. Text is kept whether or not it holds the marker. A chunk with the
    // marker marks the sink held and blocks, with the mutex released while waiting, until Open is
    // called. Once open it stays open, so later marker chunks pass straight through.
    void Write(const char* text, std::size_t length) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mText.append(text, length);
        if (std::string(text, length).find(mMarker) == std::string::npos)
            return;
        mHeld = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
    }
    // Bounded to 3 s, so a worker that never writes the marker fails the test instead of hanging
    // it.
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::seconds(3), [this] { return mHeld; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mText;
    }

private:
    std::string mMarker;
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHeld = false;
    bool mOpen = false;
    std::string mText;
};

// The five fields of a log line, split at " | "; fewer when it has fewer.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    // At most four separators are cut, so a message containing " | " stays whole in the fifth
    // field; "a | b" gives two fields.
    for (int i = 0; i < 4; ++i) {
        const std::string::size_type bar = line.find(" | ", start);
        if (bar == std::string::npos)
            break;
        fields.push_back(line.substr(start, bar - start));
        start = bar + 3;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Empty text does not count as decimal.
bool IsDecimal(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The first line of text that holds piece, without its newline.
std::string LineWith(const std::string& text, const std::string& piece)
{
    const std::string::size_type at = text.find(piece);
    if (at == std::string::npos)
        return std::string();
    // The line starts just after the previous newline, or at the text start. When no newline
    // follows, the length passed to substr runs past the end and substr stops there.
    const std::string::size_type start = text.rfind('\n', at);
    const std::string::size_type begin = start == std::string::npos ? 0 : start + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

// The buffers take an int length.
void WriteLine(CLogBuffers& buffers, const std::string& line)
{
    buffers.WriteDataInBuffer(line.data(), static_cast<int>(line.size()));
}

} // namespace

// The log is destroyed before the text is read, so every line has been flushed. buildLog joins its
// arguments: "hello ", 42, ' ' and "world" become "hello 42 world". The category and level fields
// are padded with trailing spaces to a fixed width.
TEST(CLog, LineHasMarkerElapsedThreadCategoryLevelAndMessage)
{
    CaptureSink sink;
    {
        CLog log(sink);
        log.SetThreshold(kLogUpdateManager, kLogInfo);
        log.buildLog(kLogUpdateManager, kLogInfo, "hello ", 42, ' ', std::string("world"));
    }
    const std::string text = sink.Text();
    EXPECT_NE(text.find(" | hello 42 world\n"), std::string::npos) << text;
    const std::vector<std::string> fields = Fields(LineWith(text, "hello 42 world"));
    ASSERT_EQ(fields.size(), 5u);
    // The first field must hold the six-character "[LOG] " marker followed by an elapsed time that
    // runs to the first space.
    ASSERT_GE(fields[0].size(), 12u);
    EXPECT_EQ(fields[0].substr(0, 6), "[LOG] ");
    const std::string elapsed = fields[0].substr(6);
    EXPECT_TRUE(IsDecimal(elapsed.substr(0, elapsed.find(' ')))) << fields[0];
    EXPECT_EQ(fields[1].substr(0, 2), "0x");
    EXPECT_EQ(fields[2], "update_manager ");
    EXPECT_EQ(fields[3], "info  ");
    EXPECT_EQ(fields[4], "hello 42 world");
}

// With no threshold set, no level of the category is written. The sink receives exactly the
// life-cycle lines in order: init, worker start, stop asked, flush done and destroy, with each of
// the middle three followed by the program path and a newline.
TEST(CLog, LifeCycleLinesAndNothingElseWithoutThresholds)
{
    CaptureSink sink;
    {
        CLog log(sink);
        // Walking the levels as ints relies on kLogDebug to kLogAssert being contiguous.
        for (int level = kLogDebug; level <= kLogAssert; ++level)
            log.buildLog(kLogWeb, static_cast<ELogLevel>(level), "unwanted");
    }
    const std::string name = GetDyLibFullPath();
    EXPECT_EQ(sink.Text(), std::string(CLog::kInitLine) + CLogBuffers::kStartLine + name + "\n" + CLogBuffers::kStopAskedLine + name + "\n" +
                               CLogBuffers::kFlushDoneLine + name + "\n" + CLog::kDestroyLine);
}

// A warning threshold admits warning and error but not notice, and categories without a threshold
// refuse even error and assert.
TEST(CLog, ThresholdAdmitsLevelsAtOrAboveItForItsCategoryOnly)
{
    CaptureSink sink;
    CLog log(sink);
    log.SetThreshold(kLogWeb, kLogWarning);
    struct Case {
        const char* category;
        ELogLevel level;
        bool wanted;
    };
    const Case cases[] = {
        {kLogWeb, kLogError, true},      {kLogWeb, kLogWarning, true},      {kLogWeb, kLogNotice, false},
        {kLogDownload, kLogError, false}, {kLogInstall, kLogAssert, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log.IsWanted(c.category, c.level), c.wanted) << c.category << " " << c.level;
}

// A 12000-character message exceeds the cap. The sink's line, counted from its "[LOG]" marker,
// ends after kMaxWrite bytes whose last is still an x, so "END" never reaches the sink. The line
// listener still gets the whole line, with "END" and its newline.
TEST(CLog, LongMessageIsCutToTheCapWithoutItsNewline)
{
    CaptureSink sink;
    struct Listener : ILogLineListener {
        std::string line;
        void OnLine(const std::string& text) override { line = text; }
    } listener;
    {
        CLog log(sink);
        log.SetThreshold(kLogDownload, kLogDebug);
        log.SetLineListener(&listener);
        log.buildLog(kLogDownload, kLogDebug, std::string(12000, 'x'), "END");
    }
    const std::string text = sink.Text();
    const std::string::size_type start = text.find("[LOG]");
    ASSERT_NE(start, std::string::npos);
    ASSERT_GT(text.size(), start + CLogBuffers::kMaxWrite);
    EXPECT_EQ(text[start + CLogBuffers::kMaxWrite - 1], 'x');
    EXPECT_NE(text[start + CLogBuffers::kMaxWrite], 'x');
    EXPECT_EQ(text.find("END"), std::string::npos);
    EXPECT_EQ(listener.line.substr(listener.line.size() - 4), "END\n");
}

// Each thread's payload is 40 copies of its own letter, so a line mixed with another thread's
// would fail the field or payload check. Each thread/index pair must appear once, and the total
// must be 8 × 300 = 2400.
TEST(CLogBuffers, LinesFromManyThreadsArriveWholeAndOnce)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    CaptureSink sink;
    {
        CLog log(sink);
        log.SetThreshold(kLogInstall, kLogDebug);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i)
                    log.buildLog(kLogInstall, kLogInfo, "thread ", t, " line ", i, " ", std::string(40, 'a' + t % 26));
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    std::set<std::string> seen;
    std::istringstream text(sink.Text());
    std::string line;
    int messages = 0;
    while (std::getline(text, line)) {
        // Skips the life-cycle lines and anything else that is not a test message.
        if (line.find("thread ") == std::string::npos || line.find("[LOG]") == std::string::npos)
            continue;
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        std::istringstream message(fields[4]);
        std::string word, lineWord, payload;
        int thread = -1, index = -1;
        message >> word >> thread >> lineWord >> index >> payload;
        ASSERT_EQ(word + lineWord, "threadline") << line;
        EXPECT_EQ(payload, std::string(40, static_cast<char>('a' + thread % 26))) << line;
        EXPECT_TRUE(seen.insert(std::to_string(thread) + "/" + std::to_string(index)).second) << line;
        ++messages;
    }
    EXPECT_EQ(messages, kThreads * kLines);
}

// The worker is held after reading "GATE\n", so the read position is 5. toEnd is kRingSize - 5
// bytes and fills from position 5 to the ring end. exact is 5 bytes and fills positions 0 to 4, so
// the ring then holds kRingSize unread bytes. Both lines must still be printed once each, with
// exact behind the overrun warning.
TEST(CLogBuffers, LineThatExactlyFillsTheUnreadSpaceIsPrintedAndLosesNothing)
{
    GateSink sink("GATE");
    CLogBuffers buffers(sink);
    const std::string first = "GATE\n";
    WriteLine(buffers, first);
    sink.WaitUntilHeld();
    // The worker has read the first line and is held: the read position sits
    // right after it. Fill up to the end of the ring, then exactly to the
    // read position.
    const std::string toEnd = std::string(CLogBuffers::kRingSize - first.size() - 1, 'e') + "\n";
    const std::string exact = std::string(first.size() - 1, 'f') + "\n";
    WriteLine(buffers, toEnd);
    WriteLine(buffers, exact);
    // Releasing the gate before stopping lets the worker drain, so StopWorkingThread returns with
    // all text in the sink.
    sink.Open();
    buffers.StopWorkingThread();
    const std::string text = sink.Text();
    EXPECT_EQ(CountOf(text, toEnd), 1u);
    EXPECT_EQ(CountOf(text, std::string(CLogBuffers::kOverrunWarning) + exact), 1u);
}

// Waiting until the first line is printed means nothing is unread when the second is written
// behind it. The second must then come whole, after the first, with no overrun warning.
TEST(CLogBuffers, LineCrossingTheRingEndIsPrintedWholeAndInOrder)
{
    CaptureSink sink;
    CLogBuffers buffers(sink);
    const std::string first = std::string(6000, 'a') + "\n";
    const std::string second = std::string(6000, 'b') + "\n";
    WriteLine(buffers, first);
    ASSERT_TRUE(WaitFor([&] { return sink.Text().find(first) != std::string::npos; }));
    WriteLine(buffers, second);
    buffers.StopWorkingThread();
    const std::string text = sink.Text();
    EXPECT_LT(text.find(first), text.find(second));
    EXPECT_NE(text.find(second), std::string::npos);
    EXPECT_EQ(text.find(CLogBuffers::kOverrunWarning), std::string::npos);
}

// kRingCount writers each claim a ring and stay alive until released. One more thread then finds
// no ring, and its line goes to the sink directly behind kNoSlotWarning, with one extra newline
// after its own. Every writer's line must still appear exactly once.
TEST(CLogBuffers, TwentyFirstThreadPrintsDirectlyBehindTheWarning)
{
    CaptureSink sink;
    CLogBuffers buffers(sink);
    // The writers stay alive together: a new thread may get the handle of
    // one that ended, and with it that thread's ring.
    std::atomic<int> written{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < CLogBuffers::kRingCount; ++t)
        writers.emplace_back([&, t] {
            WriteLine(buffers, "slot " + std::to_string(t) + "\n");
            written.fetch_add(1);
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    ASSERT_TRUE(WaitFor([&] { return written.load() == CLogBuffers::kRingCount; }));
    // Joined at once, so the direct write has finished before the writers are released.
    std::thread([&buffers] { WriteLine(buffers, "twenty-first\n"); }).join();
    release.store(true);
    for (std::thread& writer : writers)
        writer.join();
    buffers.StopWorkingThread();
    const std::string text = sink.Text();
    EXPECT_NE(text.find(std::string(CLogBuffers::kNoSlotWarning) + "twenty-first\n\n"), std::string::npos);
    for (int t = 0; t < CLogBuffers::kRingCount; ++t)
        EXPECT_EQ(CountOf(text, "slot " + std::to_string(t) + "\n"), 1u);
}

// StopWorkingThread flushes before it returns, since the first line is checked right after it. A
// write after the stop starts a new worker, so the start line appears twice and the order is kept.
TEST(CLogBuffers, StopFlushesAndALaterLineStartsANewWorker)
{
    CaptureSink sink;
    CLogBuffers buffers(sink);
    WriteLine(buffers, "before stop\n");
    buffers.StopWorkingThread();
    EXPECT_NE(sink.Text().find("before stop\n"), std::string::npos);
    WriteLine(buffers, "after stop\n");
    buffers.StopWorkingThread();
    const std::string text = sink.Text();
    EXPECT_EQ(CountOf(text, CLogBuffers::kStartLine), 2u);
    EXPECT_LT(text.find("before stop"), text.find("after stop"));
}

// After each replacement the search resumes behind the inserted text. So overlapping matches in
// "a/././b" leave one "/./", and replacing "a" by "aa" ends, turning "aaa" into six characters.
TEST(LogUtilities, ReplaceAllResumesAfterEachInsertedText)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"a/././b", "/./", "/", "a/./b"},
        {"/usr/./lib/./x", "/./", "/", "/usr/lib/x"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"none", "x", "y", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stlutils::replace_all(c.text, c.from, c.to), c.expected) << c.text;
}

// The program path must be absolute, with no "/./" segments.
TEST(LogUtilities, ProgramPathIsAbsolute)
{
    const std::string path = GetDyLibFullPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    EXPECT_EQ(path.find("/./"), std::string::npos);
}

// The second constructor argument picks the unit: true gives milliseconds, false microseconds. The
// microsecond timer is read first, so the millisecond reading may be up to one more than fine /
// 1000. Each timer logs its duration under the timing category at notice level when it ends.
TEST(CTiming, ReportsInItsUnitAndLogsItsDuration)
{
    Testing::LogCapture capture({kLogTiming});
    {
        CTiming milliseconds("span", true);
        CTiming microseconds("fine", false);
        std::this_thread::sleep_for(std::chrono::microseconds(2500));
        const std::int64_t fine = microseconds.GetDuration();
        const std::int64_t coarse = milliseconds.GetDuration();
        EXPECT_GE(fine, 2500);
        EXPECT_GE(coarse, 2);
        EXPECT_LE(coarse, fine / 1000 + 1);
        EXPECT_EQ(milliseconds.GetUnit(), "ms");
        EXPECT_EQ(microseconds.GetUnit(), "micros");
    }
    const std::vector<std::string> span = Fields(LineWith(capture.All(), "span : "));
    ASSERT_EQ(span.size(), 5u) << capture.All();
    EXPECT_EQ(span[2], "timing         ");
    EXPECT_EQ(span[3], "notice");
    // The message is "span : ", the number, then " ms". For "span : 3 ms" (11 characters),
    // substr(7, 1) gives "3".
    EXPECT_TRUE(IsDecimal(span[4].substr(7, span[4].size() - 10))) << span[4];
    EXPECT_EQ(span[4].substr(span[4].size() - 3), " ms");
    const std::string fine = LineWith(capture.All(), "fine : ");
    EXPECT_EQ(fine.substr(fine.size() - 7), " micros");
}

// Eight threads asking at once must all get one instance. After Destroy none exists, and the next
// getInstance builds a fresh default Thing. The final Destroy leaves no instance behind for other
// tests.
TEST(CSingleton, OneInstanceForAllThreadsUntilDestroyed)
{
    struct Thing {
        int value = 7;
    };
    std::vector<Thing*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CSingleton<Thing>::getInstance(); });
    for (std::thread& thread : threads)
        thread.join();
    for (Thing* thing : seen)
        EXPECT_EQ(thing, seen[0]);
    CSingleton<Thing>::Destroy();
    EXPECT_FALSE(CSingleton<Thing>::Exists());
    EXPECT_EQ(CSingleton<Thing>::getInstance()->value, 7);
    CSingleton<Thing>::Destroy();
}
