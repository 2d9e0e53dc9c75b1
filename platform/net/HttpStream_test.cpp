/*
 * Runs real HttpStreams against local test servers and checks what their handlers were told. A
 * test gives a stream the handlers of a Heard, starts it, waits a bounded time for finished(),
 * then compares the recorded head, body and end. The handlers lock the Heard's mutex because they
 * run on the stream's thread. They also hold its address, so the Heard is declared before the
 * stream and outlives it.
 */
#include "platform/net/HttpStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "platform/testing/NginxForTests.h"

using namespace Hostrun;

namespace {

// What one stream told, from its own thread.
struct Heard {
    std::mutex mutex;
    std::optional<HttpStream::Head> head;
    std::string body;
    std::optional<std::string> end;
    // Counts all three handlers together, so a later comparison shows whether one more ran.
    int calls = 0;

    HttpStream::Handlers Handlers(bool keepReading = true) {
        return {[this, keepReading](const HttpStream::Head& h) {
                    std::lock_guard lock(mutex);
                    head = h;
                    ++calls;
                    return keepReading;
                },
                [this](std::string_view piece) {
                    std::lock_guard lock(mutex);
                    body.append(piece);
                    ++calls;
                    return true;
                },
                [this](const std::string& error) {
                    std::lock_guard lock(mutex);
                    end = error;
                    ++calls;
                }};
    }
};

bool WaitFinished(const HttpStream& stream) {
    // 2000 waits of 5 ms bound this at about ten seconds, so a stream that hangs fails its test
    // instead of blocking the run.
    for (int i = 0; i < 2000 && !stream.finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return stream.finished();
}

std::string Noise(size_t n) {
    std::string s(n, '\0');
    unsigned seed = 7;
    // The fixed seed gives the same bytes on every run, and their variety makes a slice from the
    // wrong offset compare unequal. The first step wraps to 3429651764; shifted by 16 and cut to a
    // byte that is 108, 'l'.
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return s;
}

TEST(HttpStreamThreaded, RangeIsAskedForAndTheServersAnswerIsTold) {
    Testing::TempFolder www;
    const std::string file = Noise(12000);
    www.Write("file.bin", file);
    Testing::Nginx nginx(www.path());
    struct Case {
        const char* path;
        int64_t from;
        long status;
        int64_t rangeStart, length;
        std::string body;
    };
    // From byte 4999 of 12000, 7001 bytes remain. A 200 brings the file from its start with
    // rangeStart -1, which is how a caller learns that its range was not honoured.
    const Case cases[] = {
        {"/file.bin", 4999, 206, 4999, 7001, file.substr(4999)},
        {"/norange/file.bin", 4999, 200, -1, 12000, file},  // the server ignores the range
        {"/file.bin", 0, 200, -1, 12000, file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.from));
        Heard heard;
        HttpStream stream(nginx.Url(c.path), heard.Handlers());
        stream.SetRangeFrom(c.from);
        stream.SetBufferSize(4096);
        stream.Start();
        ASSERT_TRUE(WaitFinished(stream));
        ASSERT_TRUE(heard.head);
        EXPECT_EQ(heard.head->status, c.status);
        EXPECT_EQ(heard.head->rangeStart, c.rangeStart);
        EXPECT_EQ(heard.head->contentLength, c.length);
        EXPECT_EQ(heard.body, c.body);
        EXPECT_EQ(heard.end, "");
    }
    EXPECT_EQ(nginx.Requests().front(), "/file.bin 206 bytes=4999-");
}

// onHead refuses the 404, so the body is not recorded and end stays unset; the optional tells that
// apart from an onEnd with an empty error.
TEST(HttpStreamThreaded, AHandlerAnsweringFalseEndsTheStreamQuietly) {
    Testing::LoopbackHttp server;
    server.Put("/missing", {"404 Not Found", "none here"});
    Heard heard;
    HttpStream stream(server.Url("/missing"), heard.Handlers(false));
    stream.Start();
    ASSERT_TRUE(WaitFinished(stream));
    ASSERT_TRUE(heard.head);
    EXPECT_EQ(heard.head->status, 404);
    EXPECT_EQ(heard.head->reason, "Not Found");
    EXPECT_EQ(heard.body, "");
    EXPECT_FALSE(heard.end);
}

TEST(HttpStreamThreaded, AfterAbortNoHandlerRuns) {
    Testing::LoopbackHttp server;
    server.Put("/held", {"200 OK", std::string(5000, 'x'), 1000, true, "", true});
    Heard heard;
    HttpStream stream(server.Url("/held"), heard.Handlers());
    stream.Start();
    // Waits until the transfer is under way but incomplete, at 1000 of 5000 bytes. The lock is
    // released before each sleep, or onBody could not record anything.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard lock(heard.mutex);
            if (heard.body.size() == 1000) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stream.Abort();
    int calls;
    {
        std::lock_guard lock(heard.mutex);
        // Taken after Abort has returned. The 1000 bytes may come in several pieces, so no fixed
        // count is expected, only an unchanged one.
        calls = heard.calls;
        EXPECT_EQ(heard.body.size(), 1000u);
    }
    ASSERT_TRUE(WaitFinished(stream));
    std::lock_guard lock(heard.mutex);
    EXPECT_EQ(heard.calls, calls);
    EXPECT_FALSE(heard.end);
}

TEST(HttpStreamThreaded, AFailedTransferEndsWithItsReason) {
    int port;
    {
        Testing::LoopbackHttp closed;  // a port nobody listens on once it is gone
        port = std::stoi(closed.base().substr(closed.base().rfind(':') + 1));
    }
    Heard heard;
    HttpStream stream("http://127.0.0.1:" + std::to_string(port) + "/x", heard.Handlers());
    stream.Start();
    ASSERT_TRUE(WaitFinished(stream));
    EXPECT_FALSE(heard.head);
    ASSERT_TRUE(heard.end);
    EXPECT_FALSE(heard.end->empty());
}

}  // namespace
