/*
 * Exercises logging from the front end down to the entries that reach the engine log, along with
 * the debug capture and the timing records. Most tests open a LogSink, log something and compare
 * the recorded kinds, texts or stacks. The capture tests also step a World, because queued lines
 * reach the file only on a frame. The log level, the capture's line lists and the timing switch
 * are process-wide, so tests restore them or compare with a value read beforehand.
 */
#include "framework/core/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/core/log/DebugLogger.h"
#include "framework/core/log/LogHelper.h"
#include "framework/core/testing/TestSupport.h"
#include "framework/core/time/TimeDebugger.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::World;

namespace {

class LogLevelGuard {
public:
    // Puts back the default level even when an assertion leaves the test early; otherwise later
    // tests would run with the last row's filter.
    ~LogLevelGuard() { Log::Level(LogLevel::Normal); }
};

TEST(LogTest, EachLevelLetsThroughWhatItShould) {
    LogLevelGuard guard;
    struct Row {
        LogLevel level;
        std::vector<LogKind> written;  // of: i, i(value), w, e, e(exception)
    };
    // Each row lists the kinds expected from the same five calls. Normal yields two Message
    // entries because both the text and the value form of i pass, and Max adds nothing beyond
    // that.
    const Row rows[] = {
        {LogLevel::None, {}},
        {LogLevel::Exception, {LogKind::Exception}},
        {LogLevel::Error, {LogKind::Error, LogKind::Exception}},
        {LogLevel::Warning, {LogKind::Warning, LogKind::Error, LogKind::Exception}},
        {LogLevel::Normal, {LogKind::Message, LogKind::Message, LogKind::Warning, LogKind::Error, LogKind::Exception}},
        {LogLevel::Max, {LogKind::Message, LogKind::Message, LogKind::Warning, LogKind::Error, LogKind::Exception}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.level));
        // A new sink for each row keeps the entries of earlier levels out of the comparison.
        Testing::LogSink sink;
        Log::Level(row.level);
        Log::i("info");
        Log::i(42);
        Log::w("warning {0}", 1);
        Log::e("error");
        Log::e(std::runtime_error("thrown"));
        std::vector<LogKind> kinds;
        for (auto& e : sink.entries()) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, row.written);
    }
}

TEST(LogTest, TextWithoutArgumentsIsWrittenAsItStands) {
    Testing::LogSink sink;
    Log::i("a lone { brace");
    Log::i("{0}", 5);
    // X8 pads 255 to eight hexadecimal digits, 000000FF, and the width 4 right-aligns "ab" behind
    // two spaces.
    Log::w("{0:X8} and {1,4}|", 255, "ab");
    Log::i(2.5f);
    Log::e(std::invalid_argument("bad argument"));
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"a lone { brace", "5", "000000FF and   ab|", "2.5",
                                                      "invalid_argument: bad argument"}));
}

TEST(LogTest, LogArrayWritesEachTextInOrder) {
    Testing::LogSink sink;
    // "{second}" would be a placeholder if the text went through the formatter, so it shows that
    // the texts are written raw.
    const std::vector<std::string> values = {"first", "{second}"};
    LogHelper::LogArray(values);
    // An empty list writes nothing, which is why the sink still equals the two values.
    LogHelper::LogArray({});
    EXPECT_EQ(sink.texts(), values);
}

TEST(LogThreadedTest, MessagesFromAnotherThreadReachTheSinkIntact) {
    Testing::LogSink sink;
    // Long enough that a text cut short or mixed with one from the other thread would show in the
    // comparison.
    const std::string longText(4000, 'x');
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) Log::i("worker {0} {1}", i, longText);
    });
    for (int i = 0; i < 200; ++i) Log::w("main {0}", i);
    // The worker must finish before the entries are counted, or some of its 200 messages could
    // still be on their way.
    worker.join();

    int fromWorker = 0;
    for (auto& e : sink.entries()) {
        // Only the worker logs plain messages here, so the kind tells the two threads apart.
        if (e.kind != LogKind::Message) continue;
        // The running count doubles as the expected index, so this also proves that the worker's
        // messages keep their order.
        EXPECT_EQ(e.text, "worker " + std::to_string(fromWorker) + " " + longText);
        ++fromWorker;
    }
    EXPECT_EQ(fromWorker, 200);
    EXPECT_EQ(sink.Count(LogKind::Warning), 200u);
}

// Real frames even in optimised builds: no inlining, no tail calls.
[[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void LogsEachKind() {
    Log::i("message");
    Log::w("warning {0}", 1);
    Log::e("error");
    Log::e(std::runtime_error("thrown"));
    asm volatile("");
}

// A deep stack of frames with long names.
template <class T>
[[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void Deep(int depth) {
    // A depth of 40 gives 41 nested calls, well past the cap of 10 frames. T is not used in the
    // body; it only lengthens the function name.
    if (depth > 0) Deep<T>(depth - 1);
    else Log::w("deep");
    asm volatile("");
}
using LongName = std::map<std::string, std::string>;
using HugeName = std::map<std::string, std::vector<std::map<std::string, std::vector<std::string>>>>;

TEST(LogStackTest, WarningsErrorsAndExceptionsCarryTheStackWhereTheyWereLogged) {
    Testing::LogSink sink;
    LogsEachKind();
    const auto entries = sink.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].stack, "") << "a plain message carries none";
    // Starts at 1 because entry 0 is the plain message, whose stack is empty.
    for (size_t i = 1; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].text);
        const std::string& stack = entries[i].stack;
        // Each frame ends with a newline, so this is the innermost frame kept.
        const std::string first = stack.substr(0, stack.find('\n'));
        // The logging code's own frames are left out.
        EXPECT_NE(first.find(": LogsEachKind() :["), std::string::npos) << stack;
        EXPECT_EQ(stack.find("Emit"), std::string::npos) << stack;
#ifndef NDEBUG
        EXPECT_NE(first.find("Log_test.cpp: "), std::string::npos) << first;
        // A line number of 0 means that no debug information was found for the frame.
        EXPECT_EQ(first.find(":[0]"), std::string::npos) << "a debug build shows the line: " << first;
#endif
    }
}

TEST(LogStackTest, TheStackIsCappedInFramesAndLength) {
    Testing::LogSink sink;
    Deep<int>(40);
    Deep<LongName>(40);  // lines of a few hundred characters
    Deep<HugeName>(40);  // a line longer than the cap
    const auto entries = sink.entries();
    ASSERT_EQ(entries.size(), 3u);
    auto lines = [](const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); };
    // Short names stay under the character limit, so the frame limit is the one that stops the
    // capture.
    EXPECT_EQ(lines(entries[0].stack), Log::MAX_STACK_FRAMES) << entries[0].stack;
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string& stack = entries[i].stack;
        EXPECT_LE(stack.size(), Log::MAX_STACK_CHARS);
        // A line is dropped only when it would pass the 2048 characters, so lines of a few hundred
        // leave more than half of the room used.
        EXPECT_GT(stack.size(), Log::MAX_STACK_CHARS / 2);
        EXPECT_TRUE(stack.ends_with("\n")) << "whole lines only";
        EXPECT_NE(stack.find(": Deep<std::map<"), std::string::npos) << stack.substr(0, 200);
    }
    // Here the character limit ends the capture before ten frames are reached.
    EXPECT_LT(lines(entries[1].stack), Log::MAX_STACK_FRAMES);
    // The first line alone exceeds the limit, so it is cut to 2047 characters plus a newline and
    // nothing follows it.
    EXPECT_EQ(lines(entries[2].stack), 1u);
}

// Debug capture -------------------------------------------------------------------

class DebugLoggerTest : public ::testing::Test {
protected:
    std::string ReadFile(const std::string& path) {
        // Binary mode leaves line endings untranslated, matching how the capture writes them.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Members are destroyed in reverse order: the world goes first, then the sink, and the data
    // folder last.
    Testing::TempDataDir data;
    Testing::LogSink sink;
    World world;
};

TEST_F(DebugLoggerTest, FileCaptureStartsFreshAndAppendsOneLinePerMessageFromTheNextFrame) {
    const std::string expected = (data.path() / "outLog.txt").string();
    { std::ofstream(expected) << "old capture\n"; }
    DebugLogger* logger = DebugLogger::S();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->scenit()->Path(), "[Tools]/DebugLogger");
    // The empty path selects the persistent data folder, which the fixture points at its temporary
    // folder.
    logger->InitDebuggerLog("", true, false);
    EXPECT_EQ(logger->outPath(), expected);
    // Starting the capture deletes the old file but creates no new one; that waits for the first
    // frame with queued lines.
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Init[DebugLogger]", "日志记录文件：" + expected}));

    Log::i("plain");
    Log::w("careful");
    EXPECT_FALSE(std::filesystem::exists(expected));
    world.Step(0.016);
    // The two start messages are absent because they were logged before the listener existed.
    EXPECT_EQ(ReadFile(expected), "plain\ncareful\n");
    Log::e("broken");
    world.Step(0.016);
    // Only the text of the error is appended; its stack goes to the screen lines, not to the file.
    EXPECT_EQ(ReadFile(expected), "plain\ncareful\nbroken\n");
    EXPECT_TRUE(DebugLogger::pendingLines().empty());
    // The screen lines are kept all the same; only drawing them needs the switch.
    EXPECT_FALSE(logger->dump2Screen());
}

TEST_F(DebugLoggerTest, WithBothSwitchesOffNothingIsCaptured) {
    DebugLogger* logger = DebugLogger::S();
    logger->InitDebuggerLog(data.path().string(), false, false);
    // These are the two start messages, which are logged whatever the switches say.
    EXPECT_EQ(sink.entries().size(), 2u);
    // The list is static and may hold lines from earlier tests, so its size is compared rather
    // than expected to be zero.
    size_t screenBefore = DebugLogger::lines().size();
    Log::w("not captured");
    world.Step(0.016);
    EXPECT_TRUE(DebugLogger::pendingLines().empty());
    EXPECT_EQ(DebugLogger::lines().size(), screenBefore);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "outLog.txt"));
}

TEST_F(DebugLoggerTest, ScreenKeepsTheLast21LinesOfWarningsErrorsAndExceptions) {
    DebugLogger::S()->InitDebuggerLog(data.path().string(), false, true);
    // 25 warnings make 50 lines, of which the last 21 stay. Index 0 is therefore the stack of w15,
    // and w16 follows at index 1.
    for (int i = 1; i <= 25; ++i) Log::w("w{0}", i);
    const auto& lines = DebugLogger::lines();
    ASSERT_EQ(lines.size(), 21u);
    // Each message gives its text and its stack as two lines.
    EXPECT_EQ(lines[1], "w16");
    EXPECT_EQ(lines[19], "w25");
    EXPECT_NE(lines[20].find("TestBody() :["), std::string::npos) << lines[20];

    Log::i("plain");
    // A plain message adds no screen line, so nothing has shifted.
    EXPECT_EQ(lines[19], "w25");
    Log::e("bad");
    Log::e(std::runtime_error("thrown"));
    // Two more entries add four lines: text and stack of "bad" at 17 and 18, those of the
    // exception at 19 and 20.
    EXPECT_EQ(lines[17], "bad");
    EXPECT_EQ(lines[19], "runtime_error: thrown");

    // Several values in one call form a single line, and a bool prints as "True".
    DebugLogger::SaveLog("a", 1, true);
    EXPECT_EQ(lines.back(), "a, 1, True");
}

TEST_F(DebugLoggerTest, LineThatCannotBeWrittenStaysPendingAndTheFailureIsLogged) {
    const auto blocker = data.path() / "not-a-folder";
    { std::ofstream(blocker) << "x"; }
    // The folder given here is a regular file, so "outLog.txt" below it can never be opened.
    DebugLogger::S()->InitDebuggerLog(blocker.string(), true, false);
    Log::i("kept");
    // Drops the entries logged so far, leaving only what the frame itself logs.
    sink.Clear();
    world.Step(0.016);
    ASSERT_FALSE(DebugLogger::pendingLines().empty());
    // Only the front is compared, since the logged failure passes through the same listener and
    // queues behind it.
    EXPECT_EQ(DebugLogger::pendingLines().front(), "kept");
    EXPECT_EQ(sink.Count(LogKind::Exception), 1u);
}

TEST_F(DebugLoggerTest, CaptureEndsWithTheComponent) {
    DebugLogger* logger = DebugLogger::S();
    logger->InitDebuggerLog(data.path().string(), true, true);
    // Destroying the root takes the logger with it at once, and OnDestroyed then removes the
    // listener.
    Hostrun::Scenit::DestroyImmediate(logger->scenit()->root());
    // Lines still queued stay in the static list, so the check is that it does not grow.
    size_t pending = DebugLogger::pendingLines().size();
    Log::w("after the capture");
    EXPECT_EQ(DebugLogger::pendingLines().size(), pending);
}

// Real frames even in optimised builds: no inlining, no tail calls.
[[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void ThirdLevel() {
    DebugLogger::DumpStack();
    asm volatile("");
}
[[gnu::noinline, gnu::optimize("no-optimize-sibling-calls")]] void SecondLevel() {
    ThirdLevel();
    asm volatile("");
}

TEST(DebugLoggerStackTest, DumpStackWritesTheCallersFramesAsThreeWarnings) {
    Testing::LogSink sink;
    SecondLevel();
    auto entries = sink.entries();
    ASSERT_EQ(entries.size(), 3u);
    for (auto& e : entries) EXPECT_EQ(e.kind, LogKind::Warning);
    EXPECT_EQ(entries[0].text, "********** BEGIN STACK **********");
    EXPECT_EQ(entries[2].text, "**********  END STACK **********");

    const std::string& text = entries[1].text;
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // ThirdLevel and SecondLevel must both appear; the upper bound is MAX_DUMP_STACK_LINE minus
    // one.
    EXPECT_GE(lines, 2u);
    EXPECT_LE(lines, 5u);
    std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find(": ThirdLevel() :["), std::string::npos) << first;
    EXPECT_EQ(text.find("DumpStack"), std::string::npos);
    // Skips the first line and its newline, then takes the characters up to the next newline.
    std::string second = text.substr(first.size() + 1, text.find('\n', first.size() + 1) - first.size() - 1);
    EXPECT_NE(second.find(": SecondLevel() :["), std::string::npos) << second;
#ifndef NDEBUG
    EXPECT_NE(first.find("Log_test.cpp: "), std::string::npos) << first;
#endif
}

// Timing records ---------------------------------------------------------------------

TEST(TimeDebuggerTest, NestedItemsCloseInnermostFirstAndDumpListsTheSlowOnes) {
    Testing::LogSink sink;
    TimeDebugger t("Load");
    TimeDebugger::TimeItem& a = t.Begin("a");
    TimeDebugger::TimeItem& b = t.Begin("b");
    t.End();
    t.End();
    t.End();  // nothing open: nothing happens
    ASSERT_EQ(t.closedItems().size(), 2u);
    EXPECT_EQ(t.closedItems().front().name, "b");
    // Compares addresses: the reference from Begin still names the same item after it is closed,
    // so the times can be set through it below.
    EXPECT_EQ(&t.closedItems().back(), &a);
    EXPECT_GE(a.endTime, b.endTime);

    a.beginTime = 1000;
    // 35999 ticks are shown as 3, not 4, so the division truncates.
    a.endTime = 1000 + 35999;  // 3 ms
    b.beginTime = 0;
    b.endTime = 9999;  // 0 ms
    // With a threshold of 0 the item must exceed 0 ms: b truncates to 0 and is left out, while a
    // is listed.
    t.Dump(0);
    ASSERT_EQ(sink.entries().size(), 1u);
    EXPECT_EQ(sink.entries()[0].kind, LogKind::Warning);
    EXPECT_EQ(sink.entries()[0].text,
              "Begin Dump Time Debugger :Load\n\n#      a: [PassTime:3, PassTicks:35999]\n\n"
              "End Dump Time Debugger :Load\n");

    TimeDebugger::SHOW_LOG = false;
    t.Dump(0);
    // Switched back on because the flag is static and would silence later dumps too.
    TimeDebugger::SHOW_LOG = true;
    EXPECT_EQ(sink.entries().size(), 1u);

    t.Reset();
    EXPECT_TRUE(t.closedItems().empty());
    EXPECT_EQ(TimeDebugger::S().name(), "Total");
}

}  // namespace
