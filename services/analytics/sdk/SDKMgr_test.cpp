// The SDK start-up over a scripted permission service: the answers from the
// plugin's thread, the online and offline starts, the retry timer and the
// retention check on focus.
#include "services/analytics/sdk/SDKMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <thread>

#include "framework/core/app/DataAnalysisDefine.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/extensions/CustomExtensionsDevice.h"
#include "framework/core/time/Timer.h"
#include "platform/device/Device.h"
#include "services/analytics/sdk/SDKStartServices.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra {
namespace {

using Lines = std::vector<std::string>;
using Hostrun::NetworkReachability;

enum class Answer { Granted, Denied, DeniedForGood };

// The permission service as the start-up sees it: requests kept until the
// test answers them, on a thread of the plugin's.
class ScriptedPermissions : public DeviceServices {
public:
    bool IsPermissionGranted(std::string_view) override { return false; }
    // The names are copied because the span only views the caller's strings. A refusal keeps
    // nothing and calls no callback, so the caller has to go on by itself.
    bool RequestPermissions(std::span<const std::string> permissions, PermissionCallbacks callbacks) override {
        if (refuse) return false;
        requests.push_back({{permissions.begin(), permissions.end()}, std::move(callbacks)});
        return true;
    }
    void Vibrate(int64_t) override {}

    // The oldest request's answers, one per permission, from a new thread.
    void AnswerOnPluginThread(std::vector<Answer> answers) {
        // A failed assertion leaves this helper only, not the test that called it.
        ASSERT_FALSE(requests.empty());
        Request r = std::move(requests.front());
        requests.pop_front();
        // The thread is joined before the helper returns, so catching the locals by reference
        // holds, and every callback has run by then. What the callbacks posted to the main thread
        // still waits for the next world step.
        std::thread([&] {
            for (size_t i = 0; i < answers.size(); ++i) {
                // Answers pair with permissions by position: there may be fewer answers than
                // permissions, but not more, as at() throws past the end.
                const std::string& name = r.permissions.at(i);
                switch (answers[i]) {
                    case Answer::Granted: r.callbacks.onGranted(name); break;
                    case Answer::Denied: r.callbacks.onDenied(name); break;
                    case Answer::DeniedForGood: r.callbacks.onDeniedAndDontAskAgain(name); break;
                }
            }
        }).join();
    }
    void AnswerAll() { AnswerOnPluginThread({Answer::Granted, Answer::Granted, Answer::Granted}); }

    struct Request {
        std::vector<std::string> permissions;
        PermissionCallbacks callbacks;
    };
    std::deque<Request> requests;
    bool refuse = false;
};

class SDKMgrTest : public Testing::HubFixture {
protected:
    // The three steps write notes instead of starting real services, so a test can compare the
    // whole order of the start. One enabled analytics entry is enough to bring a "Success
    // Register" line into the log.
    SDKMgrTest() {
        DeviceServices::Install(&plugin);
        SDKConfig::S()->dataAnalysisConfig.thinkingDataConfig.isEnable = true;
        SDKStartServices::InstallMobileBackend([this] { Note("backend"); });
        SDKStartServices::InstallSocial([this] { Note("social"); });
        SDKStartServices::InstallAds([this] { Note("ads"); });
        EventSystem::S().Register(SDKEventID::OnPemissionCallBack, m_Listener);
        Online(true);
    }
    // The steps, the listener and the plugin pointer sit in static state and refer to this
    // fixture, so each is taken back before it goes. The network is put back online for the next
    // test.
    ~SDKMgrTest() override {
        EventSystem::S().UnRegister(SDKEventID::OnPemissionCallBack, m_Listener);
        SDKStartServices::InstallMobileBackend({});
        SDKStartServices::InstallSocial({});
        SDKStartServices::InstallAds({});
        DeviceServices::Install(nullptr);
        Online(true);
    }

    static void Online(bool online) {
        Hostrun::Device::SetInternetReachability(online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                                        : NetworkReachability::NotReachable);
    }
    // Each step and the event pass through here, so a stage that ran on the plugin's thread would
    // fail with the name of the step.
    void Note(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
        notes.push_back(what);
    }
    int Noted(const std::string& what) const { return static_cast<int>(std::count(notes.begin(), notes.end(), what)); }
    int Logged(const std::string& text) const {
        const Lines all = log.texts();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    // The start lines in the order they were logged.
    Lines StartLines() const {
        // rfind with position 0 matches only at the start of a text, so it works as a prefix test.
        Lines out;
        for (const std::string& t : log.texts())
            if (t.rfind("Init[SDKMgr]", 0) == 0 || t == "Init[DataAnalysisMgr]" || t.rfind("Success Register", 0) == 0)
                out.push_back(t);
        return out;
    }
    static SDKMgr& Sdk() { return *SDKMgr::S(); }

    ScriptedPermissions plugin;
    std::vector<std::string> notes;
    const std::thread::id mainThread = std::this_thread::get_id();

private:
    // Runs while the event is being sent, which is the moment to prove that AccountMgr was set up
    // earlier in the second stage.
    OnEvent m_Listener{[this](int32_t, std::span<const Hostrun::Boxed> args) {
        EXPECT_TRUE(args.empty());
        EXPECT_NE(AccountMgr::S().adapter(), nullptr) << "the device account comes first";
        Note("2000028");
    }};
};

using SDKMgrThreadedTest = SDKMgrTest;

TEST_F(SDKMgrThreadedTest, ThreeAnswersFromThePluginThreadRunTheSecondStageOnceOnTheMainThread) {
    Sdk().Init();
    ASSERT_EQ(plugin.requests.size(), 1u);
    EXPECT_EQ(plugin.requests.front().permissions,
              (Lines{"android.permission.READ_PHONE_STATE", "android.permission.WRITE_EXTERNAL_STORAGE",
                     "android.permission.ACCESS_COARSE_LOCATION"}));
    // Three answers queue the second stage three times. The first run does everything and sets
    // netEnvirMgrsInited, and the other two return at once, so each note below appears once. The
    // denial in the middle changes nothing.
    plugin.AnswerOnPluginThread({Answer::Granted, Answer::Denied, Answer::Granted});
    EXPECT_EQ(notes, Lines{"backend"}) << "the answers wait in the main-thread queue";
    EXPECT_FALSE(Sdk().permissionChecked());
    world.Step(1.0 / 60);
    // The event comes last because the second stage sends it after the online part, so its
    // listeners find the social and ad steps done.
    EXPECT_EQ(notes, (Lines{"backend", "social", "ads", "2000028"}));
    EXPECT_EQ(StartLines(), (Lines{"Init[SDKMgr]", "Init[DataAnalysisMgr]", "Init[SDKMgr] Permissions",
                                   "Success Register DataAnalysisAdapter:Ostra.ThinkingDataAdapter",
                                   "Init[SDKMgr] After Permission : NetEnvirMgrsInited",
                                   "Init[SDKMgr] After Permission : PermissionChecked"}));
    EXPECT_TRUE(Sdk().netEnvirMgrsInited());
    EXPECT_EQ(Sdk().timerID(), -1) << "online: no retry timer";
}

TEST_F(SDKMgrTest, ARefusedRequestCountsAsOneAnswer) {
    plugin.refuse = true;
    Sdk().Init();
    // Even a refusal is posted rather than run inside Init, so nothing is sent before the first
    // step.
    EXPECT_EQ(Noted("2000028"), 0);
    world.Step(1.0 / 60);
    EXPECT_EQ(notes, (Lines{"backend", "social", "ads", "2000028"}));
}

// One row of the table: the network at Init and at the answers, then the expected notes in order,
// whether the adapters are up and whether a timer was started. The text in what names the row when
// a check fails.
struct Situation {
    const char* what;
    bool onlineAtInit, onlineAtAnswer;
    Lines notes;
    bool adaptersUp, retryTimer;
};

class SituationTest : public SDKMgrTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(SituationTest, TheFirstAnswerSetsUpWhatTheNetworkAllowsAndTheGameAlwaysGoesOn) {
    const Situation& s = GetParam();
    Online(s.onlineAtInit);
    Sdk().Init();
    // Switched between Init and the answers, since each stage asks for the network anew.
    Online(s.onlineAtAnswer);
    plugin.AnswerAll();
    world.Step(1.0 / 60);
    EXPECT_EQ(notes, s.notes) << s.what;
    EXPECT_EQ(Sdk().netEnvirMgrsInited(), s.adaptersUp);
    EXPECT_EQ(DataAnalysisMgr::S()->isAdapterInited(), s.adaptersUp);
    EXPECT_EQ(Sdk().timerID() != -1, s.retryTimer);
    EXPECT_EQ(Logged("Init[DataAnalysisMgr]"), s.onlineAtInit ? 1 : 0);
}

// In the third row Init finds no network, so the backend is not started, yet the answers bring up
// social and ads; the timer id stays set because only another Init would cancel it. In the fourth
// row Init was online and started no timer, so nothing tries again after the offline answers.
INSTANTIATE_TEST_SUITE_P(
    Rows, SituationTest,
    ::testing::Values(Situation{"online, online", true, true, {"backend", "social", "ads", "2000028"}, true, false},
                      Situation{"offline, offline", false, false, {"2000028"}, false, true},
                      Situation{"offline, then online at the answer", false, true, {"social", "ads", "2000028"}, true,
                                true},
                      Situation{"online, then offline at the answer: down for the run", true, false,
                                {"backend", "2000028"}, false, false}));

// The first loop covers 250 x 0.1 = 25 s, so the ticks at 10 and 20 s find no network. The second
// reaches 31 s, and the tick at 30 s runs Init again.
TEST_F(SDKMgrTest, OfflineTheTimerTicksEveryTenSecondsAndOnlineItStartsAgain) {
    Online(false);
    Sdk().Init();
    // The first of these offline answers already sends the event, which is why "2000028" leads the
    // final notes.
    plugin.AnswerAll();
    // Tenths of a second: each tick comes at the first frame past its time.
    for (int i = 0; i < 250; ++i) world.Step(0.1);
    EXPECT_EQ(Logged("Init[SDKMgr]"), 1);
    const Timer::TimeItem* timer = Timer::TimeItem::GetTimeItemByID(Sdk().timerID());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->callbackTick(), 2) << "ticks at 10 and 20 s, without effect";

    Online(true);
    for (int i = 250; i < 310; ++i) world.Step(0.1);
    EXPECT_EQ(Logged("Init[SDKMgr]"), 2);
    EXPECT_EQ(Noted("backend"), 1);
    EXPECT_EQ(Logged("Init[DataAnalysisMgr]"), 1);
    ASSERT_EQ(plugin.requests.size(), 1u) << "the permissions are asked again";
    // The adapters were still down after the offline answers, so this second round gets past the
    // early return and starts them, but permissionChecked keeps the event from going out twice.
    plugin.AnswerAll();
    world.Step(1);
    EXPECT_TRUE(Sdk().netEnvirMgrsInited());
    EXPECT_EQ(notes, (Lines{"2000028", "backend", "social", "ads"})) << "the event is not sent again";
    // Thirty more seconds make room for three further ticks; a timer still running would log
    // another Init.
    for (int s = 0; s < 30; ++s) world.Step(1);
    EXPECT_EQ(Logged("Init[SDKMgr]"), 2) << "the timer was cancelled";
}

// The stored install timestamp stands as the trace of CheckRetention. It must be missing after a
// focus before the answers and after a lost focus, and present only after a regained focus with
// the adapters in.
TEST_F(SDKMgrTest, AFocusChecksTheRetentionOnlyOnceTheAdaptersAreRegistered) {
    Sdk().Init();
    world.SendFocus(true);
    EXPECT_FALSE(Hostrun::StoredSettings::HasKey(DataAnalysisDefine::FIRST_INSTALL_TIMESTAMP));
    plugin.AnswerAll();
    world.Step(1.0 / 60);
    world.SendFocus(false);
    EXPECT_FALSE(Hostrun::StoredSettings::HasKey(DataAnalysisDefine::FIRST_INSTALL_TIMESTAMP));
    world.SendFocus(true);
    EXPECT_TRUE(Hostrun::StoredSettings::HasKey(DataAnalysisDefine::FIRST_INSTALL_TIMESTAMP));
}

}  // namespace
}  // namespace Ostra
