/*
 * Checks the time reading at two levels: ParseReply and FormatTime directly with tables of cases,
 * then the full exchange against local servers from the test helpers. The network fixture points
 * the static server setting at a test port, captures the log and restores the setting afterwards.
 * Cases cover good replies, malformed ones, failed lookups and connects, and time-outs, with the
 * exact error text or the -1 result and its single log line.
 */
#include "game/flow/net/TimeUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/flow/testing/DaytimeServersForTests.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/text/DateTime.h"

namespace Tambro::Game {
namespace {

using Hostrun::TicksFromParts;
using Testing::FullBacklogListener;
using Testing::Inetd;
using Testing::LoopbackReplyServer;

// Must match the text logged by TimeUtil::CurTimeTick exactly, since FailureLines compares whole
// entries.
constexpr const char* kFailureLine = "QVD:当前网络时间获取错误";
// The usual reply: a line break, the day number, the date, then the rest.
const std::string kUsualReply = "\n61392 26-12-18 02:12:48 00 0 0  50.0 UTC(NIST) * \n";
const int64_t kUsualTicks = TicksFromParts(2026, 12, 18, 2, 12, 48);

TEST(TimeUtilReplyTest, TheDateAtIndexSevenGivesItsTicks) {
    struct Case {
        const char* what;
        std::string reply;
        int64_t ticks;
    };
    // The cases sit on the edges of the parser: 24 characters is the shortest accepted reply, and
    // 49 and 50 are the two sides of the century change. In the "é" case the date begins at byte 8
    // but at UTF-16 index 7, so counting bytes would fail.
    const Case cases[] = {
        {"the usual reply", kUsualReply, kUsualTicks},
        {"exactly 24 characters", "\n61392 26-12-18 02:12:48", kUsualTicks},
        {"year 49 is this century", "\n61392 49-01-01 00:00:00 ", TicksFromParts(2049, 1, 1)},
        {"year 50 the last", "\n61392 50-12-31 23:59:59 ", TicksFromParts(1950, 12, 31, 23, 59, 59)},
        {"a leap day", "\n61392 28-02-29 12:00:00 ", TicksFromParts(2028, 2, 29, 12)},
        // Characters, not bytes: "é" is two bytes and one character.
        {"a wide character before the date counts once", "\n6139\xC3\xA9 26-12-18 02:12:48", kUsualTicks},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeUtil::ParseReply(c.reply), c.ticks) << c.what;
}

TEST(TimeUtilReplyTest, OtherRepliesFailWithTheWholeReplyAndTheCause) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // These fail at different stages. Replies of 20 and 23 characters are too short for the
    // window. With a four-digit day number the window starts one character late, at "6-12-18", so
    // index 2 holds "1" where a dash is required. Month 13, 30 February and hour 24 have the right
    // form but are not real dates or times.
    const Case cases[] = {
        {"20 characters", "\n61392 26-12-18 02:1"},
        {"23 characters", "\n61392 26-12-18 02:12:4"},
        {"nothing", ""},
        {"the C library's form", "Sun Dec 27 21:45:04 2026\r\n"},
        {"a day number of four digits", "\n6139 26-12-18 02:12:48 00"},
        {"month 13", "\n61392 26-13-18 02:12:48"},
        {"30 February", "\n61392 26-02-30 02:12:48"},
        {"hour 24", "\n61392 26-12-18 24:00:00"},
        {"a sign in a field", "\n61392 26-12-+8 02:12:48"},
    };
    for (const Case& c : cases) {
        try {
            TimeUtil::ParseReply(c.reply);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const std::runtime_error& e) {
            // rfind with position 0 matches only at the start, so this tests for a prefix that
            // contains the complete reply.
            EXPECT_EQ(std::string(e.what()).rfind("QVD: response:" + c.reply + ",", 0), 0u) << c.what << ": " << e.what();
            bool nested = false;
            try {
                // Throws the nested cause if there is one and otherwise returns normally, which
                // leaves nested false and fails the check below.
                std::rethrow_if_nested(e);
            } catch (const std::exception& cause) {
                nested = true;
                // The outer message is built with the cause's text at its end, so the two must
                // agree.
                EXPECT_TRUE(std::string(e.what()).ends_with(cause.what())) << c.what;
            }
            EXPECT_TRUE(nested) << c.what << ": the cause is carried";
        }
    }
}

TEST(TimeUtilFormatTest, MinutesAndSecondsOrHoursToo) {
    struct Case {
        int32_t seconds;
        bool showHour;
        const char* text;
    };
    // 3600 shows hours although showHour is false, while 3599 is the last value without them. -61
    // splits into -1 minute and -1 second, hence the sign on both parts.
    const Case cases[] = {
        {59, false, "00:59"},      {3600, false, "01:00:00"}, {61, true, "00:01:01"},
        {-61, false, "-01:-01"},   {3599, false, "59:59"},    {-3600, false, "-01:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeUtil::FormatTime(c.seconds, c.showHour), c.text) << c.seconds;
}

class TimeUtilNetTest : public ::testing::Test {
protected:
    // The server setting is static and outlives the test, so without this reset later tests would
    // contact a dead local port.
    void TearDown() override { TimeUtil::ResetServer(); }

    // One value serves as both time-outs, so a test with 300 ms bounds the connect and the read
    // alike.
    static void Use(std::string host, uint16_t port, int timeoutMs = 2000) {
        TimeUtil::SetServer({.host = std::move(host), .port = port, .connectTimeoutMs = timeoutMs,
                             .readTimeoutMs = timeoutMs});
    }
    // The error CurNetTimeTick fails with; "" when it did not fail.
    static std::string NetTimeError() {
        try {
            TimeUtil::CurNetTimeTick();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    size_t FailureLines() const {
        size_t n = 0;
        // The comparison is a bool that adds 0 or 1 to the count; an entry of the same text but
        // another log kind does not count.
        for (const auto& e : log.entries()) n += e.text == kFailureLine && e.kind == Hostrun::LogKind::Message;
        return n;
    }

    Ostra::Testing::LogSink log;
};

TEST_F(TimeUtilNetTest, ALoopbackServerGivesTicksOrMinusOneWithOneLine) {
    struct Case {
        const char* what;
        std::string reply;
        int64_t tick;
    };
    // The long reply still succeeds because reading stops at the default bound of 512 bytes, and
    // the date lies within the first 24.
    const Case cases[] = {
        {"the usual reply", kUsualReply, kUsualTicks},
        {"a reply of 20 characters", "\n61392 26-12-18 02:1", -1},
        {"a close without a word", "", -1},
        {"a reply far past the size bound, read up to it", std::string(kUsualReply) + std::string(5000, 'x'),
         kUsualTicks},
    };
    for (const Case& c : cases) {
        LoopbackReplyServer server(c.reply);
        Use("127.0.0.1", server.port());
        // The log sink lives for the whole test, so it is emptied before each case to count that
        // case's lines alone.
        log.Clear();
        EXPECT_EQ(TimeUtil::CurTimeTick(), c.tick) << c.what;
        EXPECT_EQ(FailureLines(), c.tick == -1 ? 1u : 0u) << c.what;
        // With FailureLines at 0 or 1, equal sizes prove that a success logs nothing and a failure
        // logs just the one line.
        EXPECT_EQ(log.entries().size(), FailureLines()) << c.what << ": nothing else is logged";
    }
}

TEST_F(TimeUtilNetTest, EachFailureOfTheExchangeHasItsOwnError) {
    {
        // Read up to the size bound, and what was read is the reply.
        LoopbackReplyServer server(std::string(5000, 'x'));
        Use("127.0.0.1", server.port());
        // 512 is the default maxReplyBytes, which Use leaves unset. The comma right after the x's
        // shows that no further byte was kept.
        EXPECT_NE(NetTimeError().find("QVD: response:" + std::string(512, 'x') + ","), std::string::npos);
    }
    {
        // A port with nobody listening.
        const int fd = Testing::detail::BindTcp("127.0.0.1", 0);
        // Binding to port 0 lets the system pick a free port. Its number is read before the
        // descriptor is closed, after which nothing listens there.
        const uint16_t port = Testing::detail::PortOf(fd);
        ::close(fd);
        Use("127.0.0.1", port);
        EXPECT_NE(NetTimeError().find("connect failed"), std::string::npos);
    }
    Use("no-such-host.invalid", 13);
    // The .invalid domain is reserved and does not resolve. The match stops at "host lookup"
    // because the message may end in "failed" or "timed out", depending on the resolver.
    EXPECT_NE(NetTimeError().find("host lookup"), std::string::npos);
}

// The lookup of a name runs on a thread of its own: also under ThreadSanitizer.
class TimeUtilThreadedTest : public TimeUtilNetTest {};

TEST_F(TimeUtilThreadedTest, AHostNameIsLookedUpOnAThreadOfItsOwn) {
    LoopbackReplyServer server(kUsualReply);
    // A name instead of a numeric address makes Resolve skip its early return and start the
    // thread.
    Use("localhost", server.port());
    EXPECT_EQ(TimeUtil::CurTimeTick(), kUsualTicks);
}

TEST_F(TimeUtilNetTest, ASilentServerOrAHangingConnectReturnsWithinTheTimeOuts) {
    using Clock = std::chrono::steady_clock;
    // Short enough to keep the test quick; the 5-second limits below leave room for a slow machine
    // while still catching a hang.
    constexpr int kTimeoutMs = 300;
    {
        LoopbackReplyServer server("", LoopbackReplyServer::Mode::Silent);
        Use("127.0.0.1", server.port(), kTimeoutMs);
        const auto start = Clock::now();
        EXPECT_NE(NetTimeError().find("read timed out"), std::string::npos);
        const auto waited = Clock::now() - start;
        // Holds because the poll wait is rounded up to whole milliseconds, so it does not end
        // before the deadline.
        EXPECT_GE(waited, std::chrono::milliseconds(kTimeoutMs));
        EXPECT_LT(waited, std::chrono::seconds(5));
        // A single connection shows that a read time-out is not followed by another try.
        EXPECT_EQ(server.connections(), 1);
    }
    {
        FullBacklogListener listener;
        Use("127.0.0.1", listener.port(), kTimeoutMs);
        const auto start = Clock::now();
        EXPECT_NE(NetTimeError().find("connect timed out"), std::string::npos);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_EQ(TimeUtil::CurTimeTick(), -1);
    // The NetTimeError calls above add nothing to this count, because CurNetTimeTick throws
    // without logging; the one line comes from CurTimeTick.
    EXPECT_EQ(FailureLines(), 1u);
}

TEST_F(TimeUtilNetTest, ARealDaytimeServiceWritesAnotherFormat) {
    std::unique_ptr<Inetd> inetd;
    try {
        inetd = std::make_unique<Inetd>();
    } catch (const Inetd::NotPermitted& e) {
        // The service may need rights that the test environment lacks, so that case is skipped
        // instead of failed.
        GTEST_SKIP() << e.what();
    }
    Use(inetd->address(), Inetd::kDaytimePort);
    // The C library's form, "Sun Dec 27 21:45:04 2026\r\n": no date at index 7.
    const std::string error = NetTimeError();
    EXPECT_EQ(error.rfind("QVD: response:", 0), 0u) << error;
    // The 26 characters of this form pass the length check, and the window from index 7 is " 27
    // 21:45:04 2026". It has 17 characters but "7" where the first dash belongs, so the form check
    // rejects it.
    EXPECT_NE(error.find("is not a date of the form yy-MM-dd HH:mm:ss"), std::string::npos) << error;
    EXPECT_EQ(TimeUtil::CurTimeTick(), -1);
    EXPECT_EQ(FailureLines(), 1u);
}

}  // namespace
}  // namespace Tambro::Game
