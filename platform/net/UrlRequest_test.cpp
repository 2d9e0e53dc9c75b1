/*
 * Checks UrlRequest from sending to completion against a loopback server and local files. Requests
 * advance only when the world steps, so the tests send one, step frames until it is done or a
 * bound is reached, and then read its results. The server's canned answers cover success, error
 * status, redirect, oversized body and stall. Further tests end a request early, by Abort, by
 * destroying it or by destroying its world.
 */
#include "platform/net/UrlRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetRequest.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "platform/scene/World.h"

using namespace Hostrun;
using Hostrun::Testing::MakePng;
using Hostrun::Testing::MakeWav;

namespace {

// The answers the tests ask for: "/half" sends half its body and waits for
// Release(); "/stall" sends a little and then nothing until the client leaves;
// "/token" echoes the request's X-Token header.
class LoopbackServer : public Testing::LoopbackHttp {
public:
    LoopbackServer() {
        Put("/hello", {"200 OK", "hello world"});
        Put("/missing", {"404 Not Found", "nope"});
        Put("/dot.png", {"200 OK", MakePng(1, 1, {1, 2, 3, 4})});
        // The halves use different letters, so a final 'b' shows that the part held back arrived
        // too.
        Put("/half", {"200 OK", std::string(100000, 'a') + std::string(100000, 'b'), 100000});
        Put("/big", {"200 OK", std::string(5000, 'x')});
        Put("/big-unannounced", {"200 OK", std::string(5000, 'x'), std::string::npos, false});
        Put("/to-file", {"302 Found", "", std::string::npos, true, "Location: file:///etc/hostname\r\n"});
        Put("/stall", {"200 OK", std::string(100, 's'), 10, true, "", true});
        SetHandler([](const std::string& path, const std::string& request) -> std::optional<Answer> {
            if (path != "/token") return std::nullopt;
            size_t at = request.find("X-Token: ");
            // The name with its colon and space is 9 characters. With "X-Token: abc 123" found at
            // 50, the line ends at 66, so this takes 66 - 50 - 9 = 7 characters from 59.
            std::string token = at == std::string::npos ? "" : request.substr(at + 9, request.find("\r\n", at) - at - 9);
            return Answer{"200 OK", token};
        });
    }
    std::string LastRequest() { return lastRequest(); }
};

// Steps frames, with a short real pause each, until `done` or a bound.
bool StepUntil(World& world, const std::function<bool()>& done) {
    // The pauses matter because the server and the time-outs run on real time, not on the 0.016
    // seconds told to the world. 3000 rounds of 2 ms give at least six seconds before it gives up.
    for (int i = 0; i < 3000; ++i) {
        world.Step(0.016);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class UrlRequestThreaded : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it: the world's service drops its
    // transfers while the server is still there.
    LoopbackServer server;
    World world;
};

TEST_F(UrlRequestThreaded, GetDeliversTheBodyAndCompletesBetweenFrames) {
    auto www = UrlRequest::Get(server.Url("/hello"));
    int calls = 0;
    bool calledInFrame = false;
    // Setting the callback after Get is early enough, since no request completes before the world
    // steps.
    www->SetOnCompleted([&](UrlRequest& r) {
        ++calls;
        calledInFrame = world.inFrame();
        EXPECT_TRUE(r.isDone());
    });
    EXPECT_FALSE(www->isDone());
    ASSERT_TRUE(StepUntil(world, [&] { return www->isDone(); }));
    EXPECT_EQ(www->error(), "");
    EXPECT_EQ(www->responseCode(), 200);
    EXPECT_EQ(www->bytes(), "hello world");
    EXPECT_EQ(www->text(), "hello world");
    EXPECT_FLOAT_EQ(www->progress(), 1.f);
    // One more frame, to show that the callback does not run a second time.
    world.Step(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(calledInFrame);
}

TEST_F(UrlRequestThreaded, ProgressRisesAsTheBodyArrives) {
    auto www = UrlRequest::Get(server.Url("/half"));
    // Until Release at most 100000 of the 200000 bytes can arrive, so progress stays at or below
    // 0.5 and the request can't finish early.
    ASSERT_TRUE(StepUntil(world, [&] { return www->progress() > 0; }));
    EXPECT_FALSE(www->isDone());
    EXPECT_LT(www->progress(), 1.f);
    server.Release();
    ASSERT_TRUE(StepUntil(world, [&] { return www->isDone(); }));
    EXPECT_EQ(www->error(), "");
    EXPECT_EQ(www->bytes().size(), 200000u);
    EXPECT_EQ(www->bytes().back(), 'b');
}

TEST_F(UrlRequestThreaded, ErrorStatusIsAnErrorWithItsCodeAndBody) {
    auto www = UrlRequest::Get(server.Url("/missing"));
    ASSERT_TRUE(StepUntil(world, [&] { return www->isDone(); }));
    EXPECT_EQ(www->error(), "404 Not Found");
    EXPECT_EQ(www->responseCode(), 404);
    EXPECT_EQ(www->text(), "nope");
}

TEST_F(UrlRequestThreaded, HeadersGoWithTheRequest) {
    UrlRequest www(server.Url("/token"));
    www.SetHeader("X-Token", "abc 123");
    www.Send();
    ASSERT_TRUE(StepUntil(world, [&] { return www.isDone(); }));
    EXPECT_EQ(www.text(), "abc 123");
    EXPECT_NE(server.LastRequest().find("GET /token HTTP/1.1\r\n"), std::string::npos);
}

TEST_F(UrlRequestThreaded, StalledServerTimesOut) {
    struct Case {
        const char* what;
        std::function<void(UrlRequest&)> limit;
        const char* error;
    };
    // The first limit is libcurl's own, so only part of its wording is compared; the second is
    // measured by WebService from the last arrival and has its own message.
    const Case cases[] = {
        {"whole request", [](UrlRequest& r) { r.SetTimeout(0.3); }, "timed out"},
        {"no byte for a while", [](UrlRequest& r) { r.SetReadTimeout(0.3); }, "no data received for 0.3 seconds"},
    };
    for (const Case& c : cases) {
        UrlRequest www(server.Url("/stall"));
        c.limit(www);
        www.Send();
        ASSERT_TRUE(StepUntil(world, [&] { return www.isDone(); })) << c.what;
        EXPECT_NE(www.error().find(c.error), std::string::npos) << c.what << ": " << www.error();
        // What arrived before the time-out stays readable beside the error.
        EXPECT_EQ(www.bytes(), std::string(10, 's')) << c.what;
    }
}

TEST_F(UrlRequestThreaded, BodiesBeyondTheBoundAreRefused) {
    // Both ways of noticing an oversized body are covered, the announced length and the count of
    // bytes as they arrive, and both must give the same error. Pieces are refused whole, so
    // bytes() can't pass the bound.
    for (const char* path : {"/big", "/big-unannounced"}) {
        UrlRequest www(server.Url(path));
        www.SetMaxBytes(1000);
        www.Send();
        ASSERT_TRUE(StepUntil(world, [&] { return www.isDone(); })) << path;
        EXPECT_EQ(www.error(), "response larger than 1000 bytes") << path;
        EXPECT_LE(www.bytes().size(), 1000u) << path;
    }
}

TEST_F(UrlRequestThreaded, RedirectsToOtherSchemesAreRefused) {
    auto www = UrlRequest::Get(server.Url("/to-file"));
    ASSERT_TRUE(StepUntil(world, [&] { return www->isDone(); }));
    // The wording is libcurl's, so the test asks only that there is an error and that nothing of
    // the file reached bytes().
    EXPECT_FALSE(www->error().empty());
    EXPECT_EQ(www->bytes(), "");
}

TEST_F(UrlRequestThreaded, BodyDecodesAsAnImageAsset) {
    auto www = UrlRequest::Get(server.Url("/dot.png"));
    ASSERT_TRUE(StepUntil(world, [&] { return www->isDone(); }));
    ImageAsset* image = www->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "dot");
    EXPECT_EQ(image->pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
    // A second ask must return the same asset, not decode another. The body is not a WAV sound, so
    // sound() gives null without disturbing the image.
    EXPECT_EQ(www->image(), image);
    EXPECT_EQ(www->sound(), nullptr);
    Assets::Destroy(image);
}

TEST_F(UrlRequestThreaded, AbortAndDestructionStopARunningTransfer) {
    auto www = UrlRequest::Get(server.Url("/stall"));
    bool called = false;
    www->SetOnCompleted([&](UrlRequest&) { called = true; });
    ASSERT_TRUE(StepUntil(world, [&] { return www->progress() > 0; }));
    www->Abort();
    EXPECT_TRUE(www->isDone());
    EXPECT_EQ(www->error(), "Request aborted");
    // Callbacks run at a frame start, so only a further step can show that Abort dropped this one.
    world.Step(0.016);
    EXPECT_FALSE(called);

    // The server answers one connection at a time: it gets to this one only
    // once the aborted transfer closed its connection.
    auto running = UrlRequest::Get(server.Url("/stall"));
    ASSERT_TRUE(StepUntil(world, [&] { return running->progress() > 0; }));
    // Destroying the request takes the path through Forget, which has to close the connection just
    // as Abort does.
    running.reset();
    auto next = UrlRequest::Get(server.Url("/hello"));
    ASSERT_TRUE(StepUntil(world, [&] { return next->isDone(); }));
    EXPECT_EQ(next->text(), "hello world");
}

TEST(UrlRequestThreadedWorld, RequestsOutlivingTheirWorldReadEnded) {
    LoopbackServer server;
    // Declared outside the block so that it outlives the world. The service clears its link to the
    // request as it goes, so the request's later destructor does not call into it.
    std::unique_ptr<UrlRequest> www;
    {
        World world;
        www = UrlRequest::Get(server.Url("/stall"));
        world.Step(0.016);
    }
    EXPECT_TRUE(www->isDone());
    EXPECT_EQ(www->error(), "the world ended");
}

class UrlRequestFile : public ::testing::Test {
protected:
    Testing::TempFolder folder;
    World world;
};

TEST_F(UrlRequestFile, LocalFileIsReadOnTheFrameOfAnAsynchronousLoad) {
    std::string path = folder.Write("music/theme song.wav", MakeWav(1, 22050, 44100));
    // With a delay of 2 the first step must leave the request waiting and the second must complete
    // it. The setting is static, so it holds for the missing file below too.
    AssetRequest::SetDefaultDelay(2);
    auto www = UrlRequest::Get("file://" + path);
    world.Step(0.016);
    EXPECT_FALSE(www->isDone());
    world.Step(0.016);
    ASSERT_TRUE(www->isDone());
    EXPECT_EQ(www->error(), "");
    EXPECT_EQ(www->responseCode(), 0);
    SoundAsset* sound = www->sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), "theme song");
    EXPECT_FLOAT_EQ(sound->length(), 2.f);

    auto missing = UrlRequest::Get("file://" + folder.path() + "/none.wav");
    world.Step(0.016);
    world.Step(0.016);
    ASSERT_TRUE(missing->isDone());
    EXPECT_EQ(missing->error(), "cannot read file " + folder.path() + "/none.wav");
    EXPECT_EQ(missing->sound(), nullptr);
}

}  // namespace
