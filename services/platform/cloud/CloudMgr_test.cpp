/*
 * Drives CloudMgr against a real HTTP server on the loopback address, with a world stepped by hand
 * in place of the game loop. A test puts answers on the server, calls Fetch to start a request and
 * Settle to run frames until it has finished, then reads the Outcome, the error log and the paths
 * the server was asked for. The last test goes through the language table instead of calling the
 * manager directly.
 */
#include "services/platform/cloud/CloudMgr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "framework/data/i18n/CloudTexts.h"
#include "platform/device/Device.h"
#include "framework/data/i18n/I18Mgr.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;

namespace {

using LoopbackServer = Hostrun::Testing::LoopbackHttp;

// What the callbacks received, and on which thread.
struct Outcome {
    // Unset means the callback never ran, which differs from a callback that got an empty text.
    std::optional<std::string> success, error;
    bool offMainThread = false;
    int calls = 0;
};

class CloudMgrThreadedTest : public ::testing::Test {
protected:
    // Members are constructed before this body, so the server already has its address here.
    CloudMgrThreadedTest() { CloudMgr::SetCloudServer(server.base(), "com.example.game"); }

    // Both callbacks hold `out` by reference, so the caller's Outcome must live until Settle has
    // returned.
    void Fetch(const std::string& fileName, Outcome& out, bool throwOnSuccess = false) {
        const auto main = std::this_thread::get_id();
        CloudMgr::S()->GetCloudTextRes(
            fileName,
            [&out, main, throwOnSuccess](const std::string& text) {
                ++out.calls;
                // The flag is only ever raised, so one call on a wrong thread is not hidden by a
                // later one on the right thread.
                out.offMainThread |= std::this_thread::get_id() != main;
                out.success = text;
                if (throwOnSuccess) throw std::runtime_error("handler broke");
            },
            [&out, main](const std::string& text) {
                ++out.calls;
                out.offMainThread |= std::this_thread::get_id() != main;
                out.error = text;
            });
    }
    // Frames until no request is running.
    void Settle() {
        // The answer comes over a real socket, so each frame also sleeps for real time. The limit
        // of 3000 frames, at least 3 seconds of sleep, turns a request that hangs into a failed
        // assertion instead of an endless loop.
        for (int frame = 0; frame < 3000 && CloudMgr::S()->pendingCount() > 0; ++frame) {
            world.Step(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(CloudMgr::S()->pendingCount(), 0u);
        world.Step(0.01);
    }

    LoopbackServer server;
    Testing::DataFolder folder;
    Testing::LogRecorder log;
    Hostrun::World world;
};

TEST_F(CloudMgrThreadedTest, FetchDeliversTheBodyOnTheMainThread) {
    server.Put("/com.example.game/language_fr.txt", LoopbackServer::Answer{"200 OK", "key\ttext\n"});
    Outcome out;
    Fetch("language_fr.txt", out);
    // Callbacks run only within a frame and none has been stepped yet, so this holds however fast
    // the server answers.
    EXPECT_EQ(out.calls, 0) << "nothing before the answer";
    Settle();
    EXPECT_EQ(out.success, "key\ttext\n");
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.offMainThread);
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"/com.example.game/language_fr.txt"}));
}

TEST_F(CloudMgrThreadedTest, NotFoundReachesTheErrorCallback) {
    Outcome out;
    Fetch("missing.txt", out);
    Settle();
    EXPECT_FALSE(out.success);
    // The first 404 is the status number; "404 Not Found" after the arrows is the request's own
    // error text.
    EXPECT_EQ(out.error, "404 >>> 404 Not Found");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"404 >>> 404 Not Found"}));
    EXPECT_FALSE(out.offMainThread);
}

TEST_F(CloudMgrThreadedTest, NamesArePercentEncodedPerSegment) {
    // The space, the slash and the question mark become %20, %2F and %3F while the dots stay. The
    // name thus remains one path segment and starts no query.
    server.Put("/com.example.game/a%20b%2F..%3F.txt", LoopbackServer::Answer{"200 OK", "ok"});
    Outcome out;
    Fetch("a b/..?.txt", out);
    Settle();
    EXPECT_EQ(out.success, "ok");
}

TEST_F(CloudMgrThreadedTest, NoAnswerIsLoggedWithoutCallback) {
    // A port that was just free: nothing listens there.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in `addr` is still zero, so the system picks a free one, and getsockname writes it
    // back for the address built below.
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(probe);
    CloudMgr::SetCloudServer("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), "com.example.game");

    Outcome out;
    Fetch("language.txt", out);
    Settle();
    EXPECT_EQ(out.calls, 0);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("CloudMgr   :")) << errors[0];
}

TEST_F(CloudMgrThreadedTest, ThrowingHandlerIsLoggedAndGetsTheErrorCallback) {
    server.Put("/com.example.game/a.txt", LoopbackServer::Answer{"200 OK", "text"});
    Outcome out;
    Fetch("a.txt", out, true);
    Settle();
    // The success handler stored the text before it threw, so both fields are set: the body first,
    // then "" from the catch block.
    EXPECT_EQ(out.success, "text");
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"CloudMgr   :handler broke"}));
}

// The language table through the installed store: the French file is missing
// on the server, so the default one is fetched and replaces the table.
TEST_F(CloudMgrThreadedTest, LanguageTableFallsBackToTheDefaultCloudFile) {
    CloudMgr::InstallAsTextSource();
    CloudTexts::isCloudLanguage = true;
    Hostrun::Device::SetSystemLanguage(Hostrun::SystemLanguage::French);
    I18Mgr::ResetInstance().Init();
    server.Put("/com.example.game/language.txt",
               LoopbackServer::Answer{"200 OK", "k\tv\nt\tt\nK\tV\ntitle\tWelcome (cloud)\n"});

    TDLanguageTable::GetLanguageMetaData();
    Settle();
    Settle();  // the retry
    EXPECT_EQ(server.asked(), (std::vector<std::string>{"/com.example.game/language_fr.txt",
                                                        "/com.example.game/language.txt"}));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Welcome (cloud)");

    // These settings are shared by the whole process, so they are put back for the tests that
    // follow.
    CloudTexts::isCloudLanguage = false;
    CloudTexts::Install(nullptr);
    Hostrun::Device::SetSystemLanguage(std::nullopt);
    TDLanguageTable::Parse(std::nullopt);
}

}  // namespace
