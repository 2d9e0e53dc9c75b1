// The download queue and hot-update resources against a loopback server.
#include "framework/data/net/ResDownloader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/data/testing/AssetTableTestSupport.h"
#include "framework/data/net/HotUpdateRes.h"
#include "platform/testing/LoopbackHttpForTests.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/data/net/WWWDownloader.h"
#include "platform/scene/World.h"

using Hostrun::LogKind;
using Ostra::HotUpdateRes;
using Ostra::IRes;
using Ostra::ResDownloader;
using Ostra::ResLoader;
using Ostra::ResMgr;
using Ostra::WWWDownloader;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

// The clock the downloader reads in these tests, in whole seconds. It stands still unless a test
// adds to it, so a slow machine cannot turn a waiting download into a time-out.
int64_t g_Now = 1000;
int64_t FakeClock() {
    return g_Now;
}

// A task that records what the queue tells it.
class FakeTask final : public Ostra::IDownloadTask {
  public:
    FakeTask(std::string name, std::string url, std::string path, std::vector<std::string>* log)
        : m_Name(std::move(name)), m_Url(std::move(url)), m_Path(std::move(path)), m_Log(log) {}
    std::string localResPath() const override { return m_Path; }
    // Reads the flag at the moment of the call, so a test can queue a task as wanted and change
    // its mind before the task's turn comes.
    bool needDownload() const override { return wanted; }
    std::string url() const override { return m_Url; }
    int fileSize() const override { return 10; }
    bool logError() const override { return true; }
    void SetDownloadProgress(int, int) override {}
    void DeleteOldResFile() override {}
    // Appends to a log shared by all tasks of a test, so the order of the entries is the order in
    // which the queue reported, for example "first ok" and then "c ok".
    void OnDownLoadResult(bool result) override {
        m_Log->push_back(m_Name + (result ? " ok" : " failed"));
        if (onResult) onResult();
    }
    // Accepts any bytes, so in the queue tests a result depends on the task's state, its address
    // and the transfer, not on the content.
    bool OnValidCheck(std::string_view) override { return true; }

    bool wanted = true;
    std::function<void()> onResult;

  private:
    std::string m_Name, m_Url, m_Path;
    // Borrowed from the fixture, which outlives the tasks made in a test body.
    std::vector<std::string>* m_Log;
};

// Members are destroyed in reverse order, so the world goes before the server that its requests
// talk to.
class DownloadThreaded : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        g_Now = 1000;
        WWWDownloader::SetClockForTests(&FakeClock);
        // The queue is a singleton that holds raw task pointers, while the tasks are locals of
        // each test body. A fresh queue keeps one test's pointers out of the next.
        ResDownloader::ResetInstance();
        Ostra::MonoSingleton::isApplicationQuit(false);
    }
    void TearDown() override {
        // With no clock set, the downloader falls back to the steady clock.
        WWWDownloader::SetClockForTests(nullptr);
        T::TempDataFolder::TearDown();
    }
    bool StepUntil(const std::function<bool()>& done) { return T::StepUntil(world, done); }
    // Runs a fixed number of frames, for checks that something does not happen; there is no
    // condition to wait for then.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.016);
    }
    std::string Path(const std::string& name) const { return data + "/Res/" + name; }
    // An empty address stands for the server path of the same name, so Task("a") fetches /a into
    // Res/a. A given address is used unchanged, which lets a test pass one that must be refused.
    std::unique_ptr<FakeTask> Task(const std::string& name, const std::string& url = "") {
        return std::make_unique<FakeTask>(name, url.empty() ? server.Url("/" + name) : url,
                                          Path(name), &results);
    }

    Hostrun::Testing::LoopbackHttp server;
    Hostrun::World world;
    T::RecordedLog log;
    std::vector<std::string> results;
};

// The held response keeps "first" running while a, b and c pile up. Once it is released, the
// waiting list is emptied from its end: c, b, a.
TEST_F(DownloadThreaded, TheNewestWaitingTaskStartsFirst) {
    server.Put("/first", {"200 OK", "1", 0});  // held until released
    for (const char* name : {"a", "b", "c"}) server.Put(std::string("/") + name, {"200 OK", name});
    auto first = Task("first");
    auto a = Task("a"), b = Task("b"), c = Task("c");
    ResDownloader& queue = ResDownloader::S();
    queue.AddDownloadTask(first.get());
    queue.AddDownloadTask(a.get());
    queue.AddDownloadTask(b.get());
    queue.AddDownloadTask(c.get());
    // No frame has been stepped yet, so the idle queue must have started the first task inside
    // AddDownloadTask itself.
    EXPECT_EQ(queue.downloadingTask(), first.get());
    EXPECT_EQ(queue.waitingCount(), 3u);
    EXPECT_TRUE(queue.HasDownloadTask(a.get()));
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return results.size() == 4; }));
    EXPECT_EQ(results, (std::vector<std::string>{"first ok", "c ok", "b ok", "a ok"}));
    EXPECT_EQ(T::ReadText(Path("b")), "b");
    EXPECT_FALSE(queue.HasDownloadTask(a.get()));
}

// The waiting list is last, local, unwanted, and it is taken from the end. Both tasks that must
// fail therefore come up before "last", whose success proves that neither failure stops the queue.
TEST_F(DownloadThreaded, UnwantedAndRefusedTasksFailWithoutARequest) {
    server.Put("/first", {"200 OK", "1", 0});
    server.Put("/last", {"200 OK", "last"});
    auto first = Task("first"), unwanted = Task("unwanted"),
         local = Task("local", "file:///etc/hostname");
    auto last = Task("last");
    ResDownloader& queue = ResDownloader::S();
    queue.AddDownloadTask(first.get());
    queue.AddDownloadTask(last.get());
    queue.AddDownloadTask(local.get());
    queue.AddDownloadTask(unwanted.get());
    // Changed after queuing, so the failure shows that the queue asks again when the task's turn
    // comes.
    unwanted->wanted = false;
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return results.size() == 4; }));
    EXPECT_EQ(results,
              (std::vector<std::string>{"first ok", "unwanted failed", "local failed", "last ok"}));
    // The two requests are /first and /last; the unwanted task and the file address never reached
    // the server.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_TRUE(log.Has(LogKind::Error, "Refused a download that is not http or https"));
    EXPECT_FALSE(fs::exists(Path("local")));
}

TEST_F(DownloadThreaded, RemovedWaitingTaskIsNeverToldAndAFailureStartsTheNext) {
    server.Put("/first", {"404 Not Found", "no"});
    server.Put("/b", {"200 OK", "b"});
    auto first = Task("first"), a = Task("a"), b = Task("b");
    ResDownloader& queue = ResDownloader::S();
    queue.AddDownloadTask(first.get());
    queue.AddDownloadTask(a.get());
    queue.AddDownloadTask(b.get());
    // The task is still waiting here because "first" is running, so it can be taken out. Only b is
    // left to start after the failure.
    EXPECT_TRUE(queue.RemoveDownloadTask(a.get()));
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    // Both expected results are already in; the extra frames give a wrong report about the removed
    // task time to show up.
    Steps(5);
    EXPECT_EQ(results, (std::vector<std::string>{"first failed", "b ok"}));
    // The text after the queue's own prefix is the downloader's message, which is filled in only
    // because the task's logError is true.
    EXPECT_TRUE(log.Has(LogKind::Message, "ResDownloader: Downloading Error:WWWDownload :"));
}

TEST_F(DownloadThreaded, ARunningTaskForgottenEndsQuietly) {
    server.Put("/first", {"200 OK", "1", 0});
    server.Put("/next", {"200 OK", "next"});
    auto first = Task("first"), next = Task("next");
    ResDownloader& queue = ResDownloader::S();
    queue.AddDownloadTask(first.get());
    queue.AddDownloadTask(next.get());
    // Must come before the reset below: the queue holds a raw pointer, and the held request ends
    // only after the task has been destroyed.
    queue.ForgetTask(first.get());
    first.reset();
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results, std::vector<std::string>{"next ok"});
    // Its bytes had nobody to check them.
    EXPECT_FALSE(fs::exists(Path("first")));
}

// ------------------------------------------------------------ hot updates

class HotUpdateThreaded : public DownloadThreaded {
  protected:
    // What one load reported. The callbacks write into it through a raw pointer, so it must stay
    // alive until the load has ended or its loader has been recycled.
    struct Load {
        ResLoader* loader = nullptr;
        HotUpdateRes* res = nullptr;
        // Stays empty until the callback runs, so a test can tell silence from a reported failure.
        std::optional<bool> told;  // the per-resource callback
        bool allDone = false;
    };
    // A hot-update resource of `file` on its own loader, fetching `path` of
    // the server into Res/, as the remote configuration download does.
    std::unique_ptr<Load> Start(const std::string& file, const std::string& path,
                                Ostra::OnDownloadValidCheck check = nullptr) {
        auto load = std::make_unique<Load>();
        // The lambdas keep this pointer rather than the unique_ptr; handing the unique_ptr to the
        // test does not move the object.
        Load* l = load.get();
        l->loader = ResLoader::Allocate("HotUpdate");
        std::string name = "HotUpdateRes:" + file;
        // Adding the name comes first, since the lookup on the next line finds the resource that
        // this call registered.
        l->loader->Add2Load(name, Ostra::ResListener([l](bool ok, IRes*) { l->told = ok; }), true);
        l->res = ResMgr::S()->GetRes<HotUpdateRes>(name);
        if (!l->res) return load;
        // Has to precede LoadAsync: without an address and a path a load does not begin, and the
        // resource stays in kWaiting.
        l->res->SetUpdateInfo(Path(file), server.Url(path), 1000, std::move(check));
        l->loader->LoadAsync([l] { l->allDone = true; });
        return load;
    }
};

TEST_F(HotUpdateThreaded, DownloadedFileReplacesTheOldOneOnceReady) {
    server.Put("/app_config.txt", {"200 OK", "version\t2"});
    T::WriteBytes(Path("app_config.txt"), std::string_view("version\t1"));
    auto load = Start("app_config.txt", "/app_config.txt");
    ASSERT_NE(load->res, nullptr);
    EXPECT_EQ(load->res->resState(), Ostra::eResState::kLoading);
    // The old file stays while the download runs.
    EXPECT_EQ(T::ReadText(Path("app_config.txt")), "version\t1");
    ASSERT_TRUE(StepUntil([&] { return load->allDone; }));
    EXPECT_EQ(load->told, true);
    EXPECT_EQ(load->res->resState(), Ostra::eResState::kReady);
    EXPECT_EQ(T::ReadText(Path("app_config.txt")), "version\t2");
    load->loader->Recycle2Cache();
}

// Runs four ways to fail over the same target: rejected bytes, an HTTP error, a check that throws
// and a stall. Each must report false, put the resource back to kWaiting and leave "version 1" on
// disk.
TEST_F(HotUpdateThreaded, FailedDownloadsLeaveTheOldFile) {
    server.Put("/garbage", {"200 OK", "<html>"});
    server.Put("/stall", {"200 OK", "never", 1});
    struct Case {
        const char* name;
        const char* path;
        Ostra::OnDownloadValidCheck check;
        bool stall;
    };
    // The plus sign turns a lambda without captures into a plain function pointer. The path
    // /missing was never put on the server, so it ends in an HTTP error.
    const Case cases[] = {
        {"rejected bytes", "/garbage", +[](std::string_view b) { return b.starts_with("version"); },
         false},
        {"server error", "/missing", nullptr, false},
        {"test that throws", "/garbage",
         +[](std::string_view) -> bool { throw std::runtime_error("not a table"); }, false},
        {"stalled server", "/stall", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T::WriteBytes(Path("app_config.txt"), std::string_view("version\t1"));
        auto load = Start("app_config.txt", c.path, c.check);
        ASSERT_NE(load->res, nullptr);
        // A stall is seen whenever the request got going: the fake clock
        // leaps past the time-out on every frame until the load gives up.
        ASSERT_TRUE(StepUntil([&] {
            // Adds 11 seconds per frame, one more than the limit of 10, because the check is a
            // strict comparison.
            if (c.stall) g_Now += WWWDownloader::TIME_OUT + 1;
            return load->allDone;
        }));
        EXPECT_EQ(load->told, false);
        EXPECT_EQ(load->res->resState(), Ostra::eResState::kWaiting);
        EXPECT_EQ(T::ReadText(Path("app_config.txt")), "version\t1");
        // The cases share one resource name, so this one is let go and given two frames before the
        // next case asks for the name again.
        load->loader->Recycle2Cache();
        Steps(2);
    }
    // Comes after the loop so that the stalled case really gets no more bytes while it is being
    // tested.
    server.Release();
}

// The first download is held, so the second resource is still in the queue when its last reference
// goes. Its turn then ends in a failure: one request in total, no file, and the state back at
// kWaiting.
TEST_F(HotUpdateThreaded, ReleasedWhileWaitingFailsAtItsTurnWithoutARequest) {
    server.Put("/first", {"200 OK", "1", 0});
    server.Put("/second", {"200 OK", "2"});
    auto first = Start("first.txt", "/first");
    auto second = Start("second.txt", "/second");
    HotUpdateRes* res = second->res;
    second->loader->Recycle2Cache();  // its last reference
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return first->allDone; }));
    Steps(5);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(fs::exists(Path("second.txt")));
    // Reading through the kept pointer relies on the resource not having been freed yet; the
    // release below is what leads to that.
    EXPECT_EQ(res->resState(), Ostra::eResState::kWaiting);
    // Freed by the first pass after another release marks the registry.
    first->loader->Recycle2Cache();
    Steps(1);
    EXPECT_EQ(ResMgr::S()->GetRes<HotUpdateRes>("HotUpdateRes:second.txt"), nullptr);
}

// Dropping the last reference does not stop a running download. The bytes are still saved and the
// queue becomes idle, but the listeners hear nothing.
TEST_F(HotUpdateThreaded, ReleasedWhileDownloadingFinishesAndGoesBackToWaiting) {
    server.Put("/first", {"200 OK", "1", 0});
    auto first = Start("first.txt", "/first");
    HotUpdateRes* res = first->res;
    std::optional<bool> heard;
    res->RegisteResListener(Ostra::ResListener([&](bool ok, IRes*) { heard = ok; }));
    first->loader->Recycle2Cache();
    EXPECT_EQ(res->refCount(), 0);
    server.Release();
    // Waits for the file rather than for allDone, because the recycled loader is not expected to
    // report any more.
    ASSERT_TRUE(StepUntil([&] { return fs::exists(Path("first.txt")); }));
    Steps(3);
    // The file was written; nobody was told.
    EXPECT_EQ(T::ReadText(Path("first.txt")), "1");
    // Tests whether the optional holds a value, so a reported false would fail here just as a
    // reported true would.
    EXPECT_FALSE(heard);
    EXPECT_EQ(ResDownloader::S().downloadingTask(), nullptr);
}

// SetUpdateInfo is deliberately not called, so both ways of loading must decline: the asynchronous
// one leaves the state alone and the synchronous one returns false.
TEST_F(HotUpdateThreaded, LoadsOnlyWithAnAddressAndAPath) {
    ResLoader* loader = ResLoader::Allocate("HotUpdate");
    loader->Add2Load("HotUpdateRes:x.txt");
    auto* res = ResMgr::S()->GetRes<HotUpdateRes>("HotUpdateRes:x.txt");
    ASSERT_NE(res, nullptr);
    res->LoadAsync();
    EXPECT_EQ(res->resState(), Ostra::eResState::kWaiting);
    EXPECT_FALSE(res->LoadSync());
    EXPECT_EQ(res->progress(), 0.f);
    loader->Recycle2Cache();
}

}  // namespace
