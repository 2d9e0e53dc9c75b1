// The mobile backend over the SDK's stand-in, whose answers come on its own
// thread: the hand-over to the main thread, the defaults and the values
// handed to the ad side, the once-per-install segment event from whichever
// of the fetch and the attribution comes last, and the event guards.
#include "services/analytics/backend/FirebaseMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/io/StoredSettings.h"
#include "services/analytics/adapters/appsflyer/AppsFlyerInstance.h"
#include "services/analytics/backend/RemoteValueHandOver.h"
#include "services/analytics/testing/SdkTestSupport.h"

namespace Ostra {
namespace {

using Hostrun::AttributionSdk;
using Hostrun::BackendDependencyStatus;
using Hostrun::BackendFetchStatus;
using Hostrun::MobileBackendSdk;
using Testing::Lines;

std::string Joined(std::span<const std::string> texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : ",") + t;
    return out;
}

class FirebaseMgrThreadedTest : public Testing::SdkFixture {
  protected:
    FirebaseMgrThreadedTest() {
        sdk.Hold(true);
        RemoteValueHandOver::Install({
            .interCd = [this](const std::string& text) { Note("interCd " + text); },
            .ruduva25 =
                [this](std::span<const std::string> texts) { Note("ruduva25 " + Joined(texts)); },
            .gg = [this](std::span<const std::string> texts) { Note("gg " + Joined(texts)); },
        });
        RegisterBoth();
        Take();
    }
    // The installed functions capture this and would outlive the fixture, so empty ones replace
    // them.
    ~FirebaseMgrThreadedTest() override { RemoteValueHandOver::Install({}); }

    static FirebaseMgr& Backend() { return *FirebaseMgr::S(); }
    void Note(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
        handedOver.push_back(what);
    }
    // Init; the dependency answer comes on the SDK's thread and runs on the
    // main one.
    void Start() {
        Backend().Init();
        // Lets go only the dependency answer. The fetch is asked for while the main queue runs
        // afterwards, so it is still held when Start returns.
        sdk.RunHeld();
        RunMainThreadQueue();
    }
    void FinishFetch() {
        sdk.RunHeld();
        RunMainThreadQueue();
    }
    // The attribution SDK's conversion data, delivered to its object by name.
    static void Attribution(const std::string& status) {
        // Creates the object first, because the data is delivered to it by name.
        AppsFlyerInstance::S();
        AttributionSdk::Get().RequestConversionData(AppsFlyerInstance::kObjectName);
        ASSERT_TRUE(
            AttributionSdk::Get().DeliverConversionData(R"({"af_status":")" + status + R"("})"));
    }
    static size_t Segments() {
        const auto& j = Testing::AdapterJournal();
        return static_cast<size_t>(std::count_if(j.begin(), j.end(), [](const std::string& line) {
            // Two adapters are registered and both get the event; counting the lines of one gives
            // the number of times it was sent.
            return line.rfind("thinkingdata CustomEventDic w_user_segment", 0) == 0;
        }));
    }
    // A new run: the stored settings and what the SDK activated stay.
    void NewRun() {
        Restart();
        // Destroying both objects makes the next S() build new ones with their flags unset, as a
        // new process would. The adapters are then registered again, and the two records are
        // emptied so that counts start at 0.
        Hostrun::Scenit::DestroyImmediate(Backend().scenit());
        Hostrun::Scenit::DestroyImmediate(AppsFlyerInstance::S()->scenit());
        RegisterBoth();
        handedOver.clear();
        Testing::AdapterJournal().clear();
    }

    MobileBackendSdk& sdk = MobileBackendSdk::Get();
    Lines handedOver;
};

TEST_F(FirebaseMgrThreadedTest, TheDependencyAnswerIsHandedToTheMainThreadBeforeAnythingStarts) {
    Backend().Init();
    // The answer runs on the SDK's thread here but only posts to the main queue, so the journal
    // must show nothing beyond the check itself.
    sdk.RunHeld();
    EXPECT_NE(sdk.threadId(), mainThread);
    EXPECT_FALSE(Backend().isInit()) << "nothing of the answer runs on the SDK's thread";
    EXPECT_EQ(sdk.journal().Lines(), Lines{"CheckAndFixDependenciesAsync"});

    RunMainThreadQueue();
    EXPECT_TRUE(Backend().isInit());
    // The login event comes before the defaults, the fetch after them, and 13 is the number of
    // pairs in Defaults().
    EXPECT_EQ(sdk.journal().Lines(),
              (Lines{"CheckAndFixDependenciesAsync", "LogEvent login {}", "SetDefaultsAsync 13",
                     "FetchAsync 0", "SubscribeMessaging"}));
    EXPECT_EQ(sdk.defaults(), FirebaseMgr::Defaults());
    EXPECT_EQ(handedOver, Lines{"interCd -1|22|-1|-1"}) << "the first cooldown, before any fetch";
    const Lines texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Firebase init"), texts.end());
}

TEST_F(FirebaseMgrThreadedTest, APendingFetchHandsOverTheDefaultsInOrderAndSendsNoSegment) {
    // Pending is neither success nor failure: FetchComplete marks the fetch finished, activates
    // nothing and still hands the values over.
    sdk.SetFetchStatus(BackendFetchStatus::Pending);
    Start();
    Attribution("Non-organic");
    FinishFetch();
    // The first entry comes from SetDefaultsAsync and the other three from InitDataMgr, which is
    // why the cooldown appears twice.
    EXPECT_EQ(handedOver, (Lines{"interCd -1|22|-1|-1", "ruduva25 id=32,id=46,id=65,id=96,id=162",
                                 "gg id=14,id=16,id=18,id=1,id=5,id=6", "interCd -1|22|-1|-1"}));
    EXPECT_TRUE(Backend().remoteFinish());
    EXPECT_FALSE(Backend().remoteSuccess());
    EXPECT_EQ(Segments(), 0u);
    EXPECT_EQ(sdk.journal().Lines("FetchAndActivateAsync"), Lines{});
}

// The segment event goes out once, from whichever of the fetch's end and the
// attribution comes last, unless the install is organic or a fetch never
// succeeded.
TEST_F(FirebaseMgrThreadedTest, TheSegmentEventComesFromWhicheverArrivesLast) {
    struct Case {
        const char* what;
        // Attribution status put into the stored settings before the run; when empty, the test
        // writes none.
        std::string stored;
        BackendFetchStatus fetch;
        bool attributionFirst;
        size_t afterFirst, afterSecond;
    };
    const Case cases[] = {
        {"fetch, then non-organic attribution: from the attribution", "",
         BackendFetchStatus::Success, false, 0, 1},
        {"attribution, then the fetch: from the fetch's end", "", BackendFetchStatus::Success, true,
         0, 1},
        {"a stored status that reads organic", " Organic ", BackendFetchStatus::Success, false, 0,
         0},
        {"a failed fetch", "", BackendFetchStatus::Failure, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The once-per-install mark lives in the stored settings; without this the first row's
        // mark would suppress the event in the second.
        Hostrun::StoredSettings::DeleteAll();
        if (!c.stored.empty())
            Hostrun::StoredSettings::SetString(FirebaseMgr::kAttributionKey, c.stored);
        sdk.Reset();
        sdk.Hold(true);
        sdk.SetFetchStatus(c.fetch);
        NewRun();
        Start();
        if (c.attributionFirst)
            Attribution("Non-organic");
        else
            FinishFetch();
        EXPECT_EQ(Segments(), c.afterFirst);
        if (c.attributionFirst)
            FinishFetch();
        else
            Attribution("Non-organic");
        EXPECT_EQ(Segments(), c.afterSecond);
    }
}

TEST_F(FirebaseMgrThreadedTest, TheSegmentEventCarriesTheActiveABValueAndGoesOutOncePerInstall) {
    Start();
    FinishFetch();
    Attribution("Non-organic");
    EXPECT_EQ(
        Count("thinkingdata CustomEventDic w_user_segment|description=Ecpm_bonus_events,type=a"),
        1u);
    // The hub sends the event to both adapters, while the backend gets its own copy, checked
    // below, straight from the manager.
    EXPECT_EQ(Count("appsflyer CustomEventDic w_user_segment|description=Ecpm_bonus_events,type=a"),
              1u);
    EXPECT_EQ(sdk.journal().Lines("LogEvent w_user_segment"),
              Lines{"LogEvent w_user_segment {description=Ecpm_bonus_events,type=a}"});
    // The key is kABTestPrefix followed by remoteName; the non-zero value is what stops the second
    // run below.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt("ABTestEcpm_bonus"), 1);

    NewRun();
    Start();
    FinishFetch();
    Attribution("Non-organic");
    EXPECT_EQ(Segments(), 0u) << "the stored mark holds across runs";
}

TEST_F(FirebaseMgrThreadedTest, WhatAFetchActivatesIsHandedOverOnlyInTheNextRun) {
    sdk.SetServerValue("Ruduva25_Top50Percent", "id=500");
    sdk.SetServerValue("intervideo_config", "1|2|3|4");
    Start();
    FinishFetch();
    ASSERT_EQ(sdk.journal().Lines("FetchAndActivateAsync").size(), 1u);
    sdk.RunHeld();  // the activation ends after the values were handed over
    // Entry 0 is the first cooldown, so entry 1 is the hand-over after the fetch, with id=32 where
    // the server has id=500.
    EXPECT_EQ(handedOver[1], "ruduva25 id=32,id=46,id=65,id=96,id=162");

    NewRun();
    Start();
    FinishFetch();
    // Only the two values set on the server differ, and the cooldown is new from the first
    // hand-over on, before this run's fetch has ended.
    EXPECT_EQ(handedOver, (Lines{"interCd 1|2|3|4", "ruduva25 id=500,id=46,id=65,id=96,id=162",
                                 "gg id=14,id=16,id=18,id=1,id=5,id=6", "interCd 1|2|3|4"}));
}

TEST_F(FirebaseMgrThreadedTest, WithoutItsDependenciesTheBackendStaysDownAndOnlyRevenueEventsPass) {
    sdk.SetDependencyStatus(BackendDependencyStatus::UnavailableMissing);
    Start();
    EXPECT_FALSE(Backend().isInit());
    EXPECT_EQ(Errors(), Lines{"Could not resolve all Firebase dependencies: UnavailableMissing"});
    // The first two are guarded by m_Init and vanish; only the third reaches the SDK, and the
    // journal shows no defaults or fetch either.
    Backend().CustomEventWithRuduva25("ad_revenue", 1.5);
    Backend().CustomEvent("plain");
    Backend().CustomEventWithRuduva30(0.5f);
    EXPECT_EQ(sdk.journal().Lines(),
              (Lines{"CheckAndFixDependenciesAsync",
                     "LogEvent Total_Ads_Revenue_001 {value=0.5,currency=USD}"}));
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(FirebaseMgrThreadedTest, BackendEventsOnceInitialisedCarryTheirParametersInOrder) {
    // Sent before Start, when m_Init is still false; the last check looks for it by name.
    Backend().CustomEventWithRuduva25("early", 1);
    Start();
    const std::string id = "ad";
    EventTextMap map;
    // Filled b first, then a, to show that the struct event keeps the order of insertion and does
    // not sort: {b=2,a=1}.
    map["b"] = "2";
    map["a"] = "1";
    struct Case {
        std::function<void()> send;
        std::string line;
    };
    const Case cases[] = {
        {[&] { Backend().CustomEventWithRuduva25("ad_rev", 1.25); },
         "LogEvent ad_rev {value=1.25,currency=USD}"},
        {[&] { Backend().CustomEventWithRuduva30Revenue(0.25f, "net", "banner"); },
         "LogEvent Ad_Impression_Revenue {value=0.25,currency=USD,adNetwork=net,adFormat=banner}"},
        {[&] { Backend().CustomEventWithStruct("struct", map); }, "LogEvent struct {b=2,a=1}"},
        {[&] { Backend().CustomEvent("plain"); }, "LogEvent plain {}"},
        {[&] { Backend().CustomEvent("one", "k", int64_t{3}); }, "LogEvent one {k=3}"},
        {[&] { Backend().CustomEvent("one", "k", std::string_view("v")); }, "LogEvent one {k=v}"},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(sdk.journal().Lines().back(), c.line);
    }
    EXPECT_TRUE(sdk.journal().Lines("LogEvent early").empty()) << "dropped before initialisation";
}

TEST_F(FirebaseMgrThreadedTest, AttributionTellsTheGameActivityOnAndroidOnly) {
    Start();
    Attribution("Non-organic");
    EXPECT_TRUE(dynamic_cast<DefauleFirebaseAdapter*>(Backend().adapter()));

    // Init picks the adapter by platform, so the change needs a new run to take effect.
    UseAndroid();
    NewRun();
    Start();
    Attribution("Non-organic");
    ASSERT_TRUE(dynamic_cast<AndroidFirebaseAdapter*>(Backend().adapter()));
    const Lines calls = JavaStatics("HostrunPlayerActivity");
    ASSERT_EQ(calls.size(), 1u);
    // Only the start is compared, as the test does not fix what follows Activity#.
    EXPECT_EQ(calls[0].rfind("HostrunPlayerActivity.AfInitSuccess(Activity#", 0), 0u) << calls[0];
}

TEST_F(FirebaseMgrThreadedTest, TheRegistrationTokenIsNeverLogged) {
    Start();
    sdk.RaiseToken("token-4711");
    sdk.RaiseMessage("sender-1");
    const Lines texts = log.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Received Registration Token"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "varnek Received a new message from: sender-1"),
              texts.end());
    // Searches each whole line, so the token is caught even inside a longer text.
    for (const std::string& t : texts) EXPECT_EQ(t.find("token-4711"), std::string::npos) << t;
}

}  // namespace
}  // namespace Ostra
