// The resumable downloader against nginx and, for a stall, the loopback server.
#include "framework/data/net/HttpDownloaderMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/device/Device.h"
#include "platform/scene/World.h"
#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "platform/testing/NginxForTests.h"

using Hostrun::LogKind;
using Hostrun::NetworkReachability;
using Ostra::HttpDownloaderMgr;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

// Atomic because the request's thread reads it through Touch while the test moves it forward. Time
// stands still unless a test advances it.
std::atomic<int64_t> g_Now{1000};
int64_t FakeClock() {
    return g_Now.load();
}

std::string Noise(size_t n, unsigned seed) {
    std::string s(n, '\0');
    // The same seed gives the same bytes on every run, and unsigned arithmetic wraps by
    // definition. The shift takes higher bits, because the low bits of such a generator repeat
    // after a short cycle; varied bytes make a shifted or doubled piece show up in a comparison.
    for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return s;
}

// Gives each test a source file, a target path, a hand-driven clock and a record of the callbacks.
// The downloader is a singleton, so tests share it and have to leave it idle.
class HttpDownloaderThreaded : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        g_Now = 1000;
        Ostra::WWWDownloader::SetClockForTests(&FakeClock);
        Hostrun::Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Ostra::MonoSingleton::isApplicationQuit(false);
        www = (root / "www").string();
        source = Noise(12000, 1);
        T::WriteBytes(fs::path(www) / "file.bin", source);
        target = data + "/Download/file.bin";
        downloader = HttpDownloaderMgr::S();
    }
    void TearDown() override {
        // Reachability and the clock are process-wide, so they are put back for whichever test
        // runs next.
        Hostrun::Device::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Ostra::WWWDownloader::SetClockForTests(nullptr);
        T::TempDataFolder::TearDown();
    }
    bool StepUntil(const std::function<bool()>& done) { return T::StepUntil(world, done); }
    // Starts a download whose callbacks note what they hear and on which thread.
    bool Download(const std::string& url) {
        return downloader->AddDownloadTask(
            url, target, Ostra::OnDownloadProgress([this](int32_t done, int32_t total) {
                // Kept apart from the other notes, because how many progress events get through
                // depends on timing and would make exact comparisons of the list unreliable.
                Note("progress " + std::to_string(done) + "/" + std::to_string(total), false);
            }),
            Ostra::OnDownloadError([this](const std::string& e) { Note("error " + e); }),
            Ostra::OnDownloadFinished([this](const std::string& file, int32_t done, int32_t total) {
                Note("finished " + file + " " + std::to_string(done) + "/" + std::to_string(total));
            }),
            Ostra::OnDownloadBegin(
                [this](int32_t total) { Note("begin " + std::to_string(total)); }));
    }
    void Note(const std::string& what, bool keep = true) {
        // Only recorded here and checked at the end of a test, so one stray callback is enough to
        // fail it.
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        if (keep)
            told.push_back(what);
        else
            lastProgress = what;
    }
    // Looks at the last note only, so the list must be cleared before a second download or the
    // wait would end at once.
    bool Ended() const {
        return !told.empty() &&
               (told.back().starts_with("error") || told.back().starts_with("finished"));
    }

    Hostrun::World world;
    T::RecordedLog log;
    HttpDownloaderMgr* downloader = nullptr;
    std::string www, source, target;
    std::vector<std::string> told;
    std::string lastProgress;
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMainThread = false;
};

TEST_F(HttpDownloaderThreaded, StalledDownloadTimesOutAndTheNextOneResumesFromItsRange) {
    // The first server sends 5000 of the 12000 bytes and then nothing.
    Hostrun::Testing::LoopbackHttp stalling;
    stalling.Put("/file.bin", {"200 OK", source, 5000, true, "", true});
    ASSERT_TRUE(Download(stalling.Url("/file.bin")));
    // The counter rises on the request's thread as bytes are written, so this can hold before any
    // callback has reported them.
    ASSERT_TRUE(StepUntil([&] { return downloader->alreadyDownloadByte() == 5000; }));
    EXPECT_FALSE(Download(stalling.Url("/file.bin")));
    EXPECT_TRUE(log.Has(LogKind::Error, "HttpDownloaderMgr is busy!"));
    // One event is delivered per frame and at most Begin and one Progress are waiting, so two
    // frames are enough to hear both.
    world.Step(0.016);
    world.Step(0.016);
    EXPECT_EQ(told, std::vector<std::string>{"begin 12000"});  // no time-out within the limit
    EXPECT_EQ(lastProgress, "progress 5000/12000");
    // Moves the clock from 1000 to 1011. The difference of 11 exceeds the limit of 10, while a
    // step of exactly TIME_OUT would not.
    g_Now += HttpDownloaderMgr::TIME_OUT + 1;
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    EXPECT_EQ(told, (std::vector<std::string>{"begin 12000", "error Time-Out"}));
    EXPECT_TRUE(log.Has(LogKind::Error, "Time-Out," + stalling.Url("/file.bin")));
    // All 5000 bytes can be read because the file is closed, and its buffer written out, before
    // the error callback runs.
    EXPECT_EQ(T::ReadText(target + ".temp"), source.substr(0, 5000));
    EXPECT_FALSE(fs::exists(target));

    // nginx has the whole file: the download asks from one byte before the end.
    Hostrun::Testing::Nginx nginx(www);
    told.clear();
    ASSERT_TRUE(Download(nginx.Url("/file.bin")));
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    // A download that ends within a frame is told only its end.
    EXPECT_EQ(told.back(), "finished " + target + " 12000/12000");
    // The temporary file holds 5000 bytes, so the request starts at 4999 and the remaining 7001
    // bytes complete the 12000.
    EXPECT_EQ(nginx.Requests(), std::vector<std::string>{"/file.bin 206 bytes=4999-"});
    // Equality also shows that the overlapping byte was overwritten; appending would have left
    // 12001 bytes.
    EXPECT_EQ(T::ReadText(target), source);
    EXPECT_FALSE(fs::exists(target + ".temp"));
    EXPECT_FALSE(offMainThread);
}

TEST_F(HttpDownloaderThreaded, ServerIgnoringTheRangeRestartsTheFile) {
    Hostrun::Testing::Nginx nginx(www);
    // A temporary file whose bytes are not the file's: appending would keep them.
    T::WriteBytes(target + ".temp", std::string(5000, '#'));
    ASSERT_TRUE(Download(nginx.Url("/norange/file.bin")));
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    EXPECT_EQ(nginx.Requests(), std::vector<std::string>{"/norange/file.bin 200 bytes=4999-"});
    // Counting restarted from 0 along with the file. Had the old start been kept, the total would
    // read 4999 + 12000 = 16999.
    EXPECT_EQ(told.back(), "finished " + target + " 12000/12000");
    EXPECT_EQ(T::ReadText(target), source);
    EXPECT_FALSE(offMainThread);
}

TEST_F(HttpDownloaderThreaded, ServerErrorsEndTheDownload) {
    Hostrun::Testing::Nginx nginx(www);
    ASSERT_TRUE(Download(nginx.Url("/missing.bin")));
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    // No begin note comes first, because the status is checked before Begin is queued.
    EXPECT_EQ(told, std::vector<std::string>{"error Not Found"});
    EXPECT_TRUE(log.Has(LogKind::Error, "StatusCode=404, desc=Not Found"));

    // A temporary file longer than the file on the server can never resume:
    // it is emptied, so the next download starts over.
    told.clear();
    // Resuming would start at 19999, past the end of the 12000-byte file, which the server answers
    // with status 416.
    T::WriteBytes(target + ".temp", std::string(20000, '#'));
    ASSERT_TRUE(Download(nginx.Url("/file.bin")));
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    EXPECT_EQ(told, std::vector<std::string>{"error Requested Range Not Satisfiable"});
    EXPECT_EQ(fs::file_size(target + ".temp"), 0u);
    told.clear();
    // The emptied temporary file has length 0, so this attempt starts at 0 and fetches everything.
    ASSERT_TRUE(Download(nginx.Url("/file.bin")));
    ASSERT_TRUE(StepUntil([&] { return Ended(); }));
    EXPECT_EQ(T::ReadText(target), source);
}

TEST_F(HttpDownloaderThreaded, LargeFileOnMobileDataWaitsForThePlayer) {
    // Two MiB, 2097152 bytes, is above the 1048576 limit that applies on mobile data.
    const std::string big = Noise(2 * 1048576, 2);
    T::WriteBytes(fs::path(www) / "big.bin", big);
    Hostrun::Testing::Nginx nginx(www);
    // Mobile data goes first: its check that the target does not exist would fail once the other
    // pass had saved the file there.
    for (auto network : {NetworkReachability::ReachableViaCarrierDataNetwork,
                         NetworkReachability::ReachableViaLocalAreaNetwork}) {
        const bool mobile = network == NetworkReachability::ReachableViaCarrierDataNetwork;
        SCOPED_TRACE(mobile ? "mobile data" : "wi-fi");
        Hostrun::Device::SetInternetReachability(network);
        told.clear();
        ASSERT_TRUE(Download(nginx.Url("/big.bin")));
        if (mobile) {
            ASSERT_TRUE(StepUntil([&] { return downloader->isWaitDownloadOrExit(); }));
            // Further frames show that the stop is quiet: neither an error nor a finish follows
            // Begin.
            for (int i = 0; i < 5; ++i) world.Step(0.016);
            EXPECT_EQ(told, std::vector<std::string>{"begin 2097152"});
            EXPECT_FALSE(downloader->isDownloading());
            EXPECT_FALSE(downloader->useWifi());
            EXPECT_FALSE(fs::exists(target));
            downloader->WorkForground();
            EXPECT_FALSE(downloader->isWaitDownloadOrExit());
        } else {
            ASSERT_TRUE(StepUntil([&] { return Ended(); }));
            // Only the last note is compared, since Begin is dropped if the download ends before a
            // frame has delivered it.
            EXPECT_EQ(told.back(), "finished " + target + " 2097152/2097152");
            EXPECT_EQ(T::ReadText(target), big);
        }
    }
}

TEST_F(HttpDownloaderThreaded, TasksItCannotTakeAreRefused) {
    auto error = Ostra::OnDownloadError([](const std::string&) {});
    auto finished = Ostra::OnDownloadFinished([](const std::string&, int32_t, int32_t) {});
    struct Case {
        std::string uri, path;
        bool withCallbacks;
        std::string message;
    };
    // Each case breaks a single rule and is otherwise acceptable, so the expected message
    // identifies the check that refused it.
    const Case cases[] = {
        {"", target, true, "uri is empty"},
        {"http://127.0.0.1:1/x", "", true, "LocalPath is empty"},
        {"http://127.0.0.1:1/x", target, false, "onError & onFinshed should not be null!"},
        {"file:///etc/hostname", target, true, "Refused a download that is not http or https"},
        {"http://127.0.0.1:1/x", data + "/../outside", true,
         "Refused a download path outside its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log.Clear();
        EXPECT_FALSE(downloader->AddDownloadTask(c.uri, c.path, nullptr,
                                                 c.withCallbacks ? error : nullptr,
                                                 c.withCallbacks ? finished : nullptr));
        EXPECT_TRUE(log.Has(LogKind::Error, c.message));
    }
    // A task wrongly kept as waiting would start in this frame and set isDownloading.
    world.Step(0.016);
    EXPECT_FALSE(downloader->isDownloading());
}

}  // namespace
