/*
 * Drives the web downloader against a loopback server by stepping a world frame by frame, with a
 * clock that moves only when a test moves it. Start hands both callbacks to the downloader, and
 * they write into one Outcome that the tests wait on. The checks then compare the reported result
 * with the bytes in the target file, which must still be the old ones after a failure. Held
 * responses, let go with Release, keep a request unfinished for as long as a test needs it.
 */
#include "framework/data/net/WWWDownloader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "platform/scene/World.h"

using Hostrun::LogKind;
using Ostra::WWWDownloader;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

// Whole seconds, as the downloader counts them. Set back to 1000 before each test because some
// tests push it forward.
int64_t g_Now = 1000;
int64_t FakeClock() {
    return g_Now;
}

using Ostra::Testing::StepUntil;

// What one download reported.
struct Outcome {
    std::optional<std::string> finished;  // the saved path
    std::optional<std::string> error;
    uint64_t frame = 0;
    // Asks whether a value is present, not whether there is text: a quiet HTTP error reports an
    // empty message and still counts as done.
    bool done() const { return finished || error; }
};

// The callbacks given to the downloader capture the fixture, so a test should see its download end
// before it returns. The server is declared before the world and so outlives it.
class WWWDownloaderThreaded : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        g_Now = 1000;
        WWWDownloader::SetClockForTests(&FakeClock);
    }
    void TearDown() override {
        WWWDownloader::SetClockForTests(nullptr);
        T::TempDataFolder::TearDown();
    }
    bool Start(const std::string& url, const std::string& path,
               Ostra::OnDownloadValidCheck check = nullptr, bool logError = true) {
        // The expected size of 100 makes alreadyDownloadSize read as a percentage. On a refusal
        // this returns false and the outcome stays empty.
        return WWWDownloader::S()->AddDownloadTask(
            url, path, 100, nullptr,
            [this](const std::string& m) {
                outcome.error = m;
                outcome.frame = world.frameCount();
            },
            [this](const std::string& p, int32_t, int32_t) {
                outcome.finished = p;
                outcome.frame = world.frameCount();
            },
            nullptr, std::move(check), logError);
    }
    std::string Target() const { return data + "/Res/remote/app_config.txt"; }
    // Files in the target's folder other than the target.
    std::vector<std::string> Strays() const {
        std::vector<std::string> out;
        // The iterator throws when the folder does not exist, so this is for use once the target
        // or an old file has been written.
        for (const auto& e : fs::directory_iterator(fs::path(Target()).parent_path()))
            if (e.path() != Target()) out.push_back(e.path().string());
        return out;
    }

    Hostrun::Testing::LoopbackHttp server;
    Hostrun::World world;
    T::RecordedLog log;
    Outcome outcome;
};

TEST_F(WWWDownloaderThreaded, DownloadWritesTheBytesAndReportsOnALaterFrame) {
    server.Put("/app_config.txt", {"200 OK", "version\t7"});
    ASSERT_TRUE(Start(server.Url("/app_config.txt"), Target()));
    EXPECT_TRUE(WWWDownloader::S()->isDownloading());
    ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
    // If the download failed instead, the streamed text shows the error that was reported.
    ASSERT_EQ(outcome.finished, Target()) << outcome.error.value_or("");
    EXPECT_EQ(T::ReadText(Target()), "version\t7");
    EXPECT_FALSE(WWWDownloader::S()->isDownloading());
    // The bytes are first written to a file beside the target; none may be left over after the
    // rename.
    EXPECT_TRUE(Strays().empty());
}

TEST_F(WWWDownloaderThreaded, ProgressFollowsTheBodyAndAStallTimesOutAfterTheLimit) {
    // The server sends 100000 of the 200000 bytes and then holds back the rest, which fixes the
    // progress at one half.
    server.Put("/half", {"200 OK", std::string(200000, 'a'), 100000});
    T::WriteBytes(Target(), std::string_view("old"));
    ASSERT_TRUE(Start(server.Url("/half"), Target()));
    ASSERT_TRUE(
        StepUntil(world, [&] { return WWWDownloader::S()->alreadyDownloadProgress() >= 0.5f; }));
    EXPECT_LT(WWWDownloader::S()->alreadyDownloadProgress(), 1.f);
    // Half of the 100 that Start announces, not of the real body length.
    EXPECT_EQ(WWWDownloader::S()->alreadyDownloadSize(), 50);
    // Let the last progress change be seen, then let the clock run.
    for (int i = 0; i < 5; ++i) world.Step(0.016);
    // Exactly 10 seconds since the last change, and 10 > 10 is false. The one second added further
    // down makes it 11 and trips the check.
    g_Now += WWWDownloader::TIME_OUT;
    for (int i = 0; i < 5; ++i) world.Step(0.016);
    EXPECT_FALSE(outcome.done()) << "no time-out at exactly the limit";
    g_Now += 1;
    world.Step(0.016);  // the check notices
    EXPECT_FALSE(outcome.done());
    world.Step(0.016);  // the next frame reports
    EXPECT_EQ(outcome.error, "TimeOut");
    EXPECT_EQ(T::ReadText(Target()), "old");
    EXPECT_FALSE(WWWDownloader::S()->isDownloading());
    // Lets the server finish the response it was holding, now that the downloader has given up on
    // it.
    server.Release();
}

// The counterpart of the stall test: the clock stops right at the limit, then the second half of
// the body arrives and the download completes with all 200000 bytes.
TEST_F(WWWDownloaderThreaded, AProgressingDownloadDoesNotTimeOut) {
    server.Put("/half", {"200 OK", std::string(200000, 'a'), 100000});
    ASSERT_TRUE(Start(server.Url("/half"), Target()));
    ASSERT_TRUE(
        StepUntil(world, [&] { return WWWDownloader::S()->alreadyDownloadProgress() >= 0.5f; }));
    for (int i = 0; i < 5; ++i) world.Step(0.016);
    g_Now += WWWDownloader::TIME_OUT;  // up to the limit, not past it
    for (int i = 0; i < 5; ++i) world.Step(0.016);
    server.Release();
    ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
    EXPECT_EQ(outcome.finished, Target()) << outcome.error.value_or("");
    EXPECT_EQ(fs::file_size(Target()), 200000u);
}

// The old file is written anew for each case, so its survival is proved separately for rejected
// bytes, a logged HTTP error and a quiet one.
TEST_F(WWWDownloaderThreaded, RejectedOrFailedDownloadsKeepTheOldFile) {
    server.Put("/bad", {"200 OK", "garbage"});
    struct Case {
        const char* name;
        std::string path;
        Ostra::OnDownloadValidCheck check;
        bool logError;
        // Compared exactly. The quiet case expects an empty text, because the downloader composes
        // its message only when logging is on.
        std::string error;
        // Looks for the downloader's own HTTP error line; rejected bytes fail without writing it.
        bool errorLogged;
    };
    const Case cases[] = {
        {"rejected bytes", "/bad", +[](std::string_view b) { return b.starts_with("version"); },
         true, "Raw Data Invalid.", false},
        {"HTTP error, logged", "/missing", nullptr, true,
         "WWWDownload :" + server.Url("/missing") + ", WWW Errors:404 Not Found", true},
        {"HTTP error, quiet", "/missing", nullptr, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case: a result left from the one before would make the wait below end at
        // once.
        outcome = {};
        log.Clear();
        T::WriteBytes(Target(), std::string_view("old"));
        ASSERT_TRUE(Start(server.Url(c.path), Target(), c.check, c.logError));
        ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(T::ReadText(Target()), "old");
        EXPECT_TRUE(Strays().empty());
        EXPECT_EQ(log.Has(LogKind::Error, "WWWDownload :"), c.errorLogged);
    }
}

// Each unfit request must be refused at the call, with its own message and without leaving the
// downloader busy. The last part covers the refusal while another download runs.
TEST_F(WWWDownloaderThreaded, UnfitRequestsAreRefused) {
    server.Put("/slow", {"200 OK", "x", 0});
    struct Case {
        const char* name;
        std::string url, path;
        // False goes round Start, which always supplies both callbacks, and calls the downloader
        // directly with none.
        bool callbacks;
        const char* message;
    };
    const Case cases[] = {
        {"empty address", "", Target(), true, "uri is empty"},
        {"empty path", server.Url("/a"), "", true, "LocalPath is empty"},
        {"no callbacks", server.Url("/a"), Target(), false,
         "onError & onFinshed should not be null!"},
        {"a local file", "file:///etc/hostname", Target(), true,
         "Refused a download that is not http or https"},
        {"another scheme", "ftp://127.0.0.1/a", Target(), true,
         "Refused a download that is not http or https"},
        {"a path leaving its folder", server.Url("/a"), data + "/Res/../../escape.txt", true,
         "Refused a download path outside its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        bool started = c.callbacks
                           ? Start(c.url, c.path)
                           : WWWDownloader::S()->AddDownloadTask(c.url, c.path, 1, nullptr, nullptr,
                                                                 nullptr, nullptr, nullptr, true);
        EXPECT_FALSE(started);
        EXPECT_TRUE(log.Has(LogKind::Error, c.message));
        EXPECT_FALSE(WWWDownloader::S()->isDownloading());
    }
    // The response is held before its first byte, so this download is sure to be running when the
    // second call is made.
    ASSERT_TRUE(Start(server.Url("/slow"), Target()));
    EXPECT_FALSE(Start(server.Url("/slow"), Target()));
    EXPECT_TRUE(log.Has(LogKind::Error, "HttpDownloaderMgr is busy!"));
    server.Release();
    ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
    // The refused second call must not have disturbed the running download, which still finishes
    // normally.
    EXPECT_EQ(outcome.finished, Target());
}

// Covers the generation check: the first request is given up at a time-out, and its routine may
// wake only after a second download has begun.
TEST_F(WWWDownloaderThreaded, ADownloadStartedAfterATimeOutIsLeftToItself) {
    server.Put("/stall", {"200 OK", "never", 0});
    server.Put("/next", {"200 OK", "fresh"});
    ASSERT_TRUE(Start(server.Url("/stall"), Target()));
    world.Step(0.016);
    // 11 seconds, one past the limit, so the next check without progress gives up.
    g_Now += WWWDownloader::TIME_OUT + 1;
    ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
    ASSERT_EQ(outcome.error, "TimeOut");
    // The next download starts at once, as the queue does; the aborted
    // request's routine must not take its place.
    outcome = {};
    ASSERT_TRUE(Start(server.Url("/next"), Target()));
    // Lets the stalled response go while the second download is under way, the moment at which an
    // old routine could interfere.
    server.Release();
    ASSERT_TRUE(StepUntil(world, [&] { return outcome.done(); }));
    EXPECT_EQ(outcome.finished, Target());
    // Had the first response been saved instead, the file would read "never".
    EXPECT_EQ(T::ReadText(Target()), "fresh");
}

}  // namespace
