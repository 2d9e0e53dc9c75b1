// The social manager and its platform adapters: the rate prompt's timing
// over the play time in the foreground, the share bookkeeping, Android's
// share intents and store links over the stand-in Java side, the default
// adapter, the iOS game service, the random texts and the table.
#include "services/platform/social/SocialMgr.h"

#include <gtest/gtest.h>

#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/I18Mgr.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/io/StoredSettings.h"
#include "services/analytics/sdk/SDKStartServices.h"
#include "services/analytics/testing/SdkTestSupport.h"
#include "services/platform/social/SocialAdapters.h"
#include "services/platform/social/SocialLibrary.h"
#include "services/platform/social/TDSocialAdapter.h"

namespace Ostra {
namespace {

using Hostrun::AndroidSdksStandIn;
using Hostrun::Boxed;
using Hostrun::GameServiceSdk;
using Hostrun::JavaObject;
using Hostrun::StoredSettings;
using Hostrun::UrlOpener;
using Testing::Lines;

// Replaces real time by a clock the tests move by hand and records which of two share events
// arrive. The manager, the event system and the table are reached through globals, so whatever the
// constructor sets up must be undone in the destructor.
class SocialMgrTest : public Testing::SdkFixture {
  protected:
    SocialMgrTest() {
        // The clock reads a member of this fixture, so the destructor has to replace it before the
        // fixture goes away.
        SocialMgr::SetClock([this] { return now; });
        Hostrun::Device::SetApplicationIdentifier("com.tambro.game");
        RegisterBoth();
        for (auto id :
             {int32_t(EngineEventID::OnShare2Social), int32_t(SDKEventID::OnShareImageFinish)})
            EventSystem::S().Register(id, m_Listener);
        // Three heading lines come first, the third with the names that Columns() lists. "best" is
        // a usable leaderboard and "empty" one without a service id. "tipen" has a count of 3 and
        // three texts, "tip" one of each, while "bad" promises one text but has no "bad_0" row.
        TDSocialAdapterTable::Parse(
            Testing::Bytes("id\tp1\tp2\nstring\tstring\tstring\nId\tParam1\tParam2\n"
                           "best\tgc.best\t\n"
                           "empty\t\t\n"
                           "tipen_Count\t3\t\n"
                           "tipen_0\tHello\t\ntipen_1\tHi\t\ntipen_2\tHey\t\n"
                           "tip_Count\t1\t\ntip_0\tSalut\t\n"
                           "bad_Count\t1\t\n"));
        // Drops what the setup itself produced, because the tests compare whole logs and event
        // lists.
        Take();
        log.Clear();
    }
    ~SocialMgrTest() override {
        // Must name the same ids as the constructor: the listener captures this fixture and may
        // not be called after it is destroyed.
        for (auto id :
             {int32_t(EngineEventID::OnShare2Social), int32_t(SDKEventID::OnShareImageFinish)})
            EventSystem::S().UnRegister(id, m_Listener);
        Social().Reset();
        SocialMgr::SetClock({});
        Hostrun::Device::SetApplicationIdentifier(std::nullopt);
        TDSocialAdapterTable::Parse(Testing::Bytes(""));
    }

    static SocialMgr& Social() { return SocialMgr::S(); }
    static void Focus(bool focused) {
        EventSystem::S().Send(EngineEventID::OnApplicationFocusChange, {Boxed(focused)});
    }

  public:
    // Public because the case lambdas call it through a SocialMgrTest reference from inside a
    // derived test class, where protected access would not compile.
    void Play(int64_t seconds) { now += seconds; }

  protected:
    // Needs 64 bits. A float near this value moves in steps of 4096 s, so only differences between
    // two readings fit the float records.
    int64_t now = 63840000000;  // whole UTC seconds since the year 1
    Lines bus;

  private:
    // Keeps the event's number in decimal and ignores its arguments, so a test can compare both
    // order and repetition in one list.
    OnEvent m_Listener{
        [this](int32_t key, std::span<const Boxed>) { bus.push_back(std::to_string(key)); }};
};

// The limit is strict. After a postponement at 1300 s a total of 2500 s is not yet due and 2501 s
// is; a fresh install turns due one second later than that distance, at 1202 s instead of 1201 s.
TEST_F(SocialMgrTest, TheRatePromptIsDueAfterTwentyMinutesOfPlayUntilTheStorePageWasOpened) {
    struct Case {
        const char* what;
        std::function<void(SocialMgrTest&)> steps;
        bool due;
    };
    const Case cases[] = {
        {"fresh install, 1201 s", [](SocialMgrTest& t) { t.Play(1201); }, false},
        {"fresh install, 1202 s", [](SocialMgrTest& t) { t.Play(1202); }, true},
        {"postponed at 1300 s, 1200 s later",
         [](SocialMgrTest& t) {
             // 1300 s is already past the first limit, so in this case and the next it is the
             // postponement alone that holds the prompt back.
             t.Play(1300);
             Social().RecordOpenRatePanel();
             t.Play(1200);
         },
         false},
        {"postponed at 1300 s, 1201 s later",
         [](SocialMgrTest& t) {
             t.Play(1300);
             Social().RecordOpenRatePanel();
             t.Play(1201);
         },
         true},
        {"the store page opened, whatever the play",
         [](SocialMgrTest& t) {
             Social().OpenMarketRatePage();
             t.Play(100000);
         },
         false},
    };
    for (const Case& c : cases) {
        // Records go before Init, so each case starts as a fresh install. The clock is not set
        // back: only time since Init may count, or the play of earlier cases would make later ones
        // due.
        StoredSettings::DeleteAll();
        Social().Init();
        c.steps(*this);
        EXPECT_EQ(Social().NeedShowRatePanel(), c.due) << c.what;
    }
    // Reads what the last case left behind: opening the store page stores -1, the mark for "never
    // ask again". The case must therefore stay last in the list.
    EXPECT_EQ(StoredSettings::GetFloat(SocialMgr::RATE_RECORD_KEY), -1.f);
}

// 100 s before the loss and 50 s after the return make 150 s; the 1000 s between them do not
// count.
TEST_F(SocialMgrTest, TimeWithoutTheFocusIsNotPlayAndThePlaySoFarReachesTheDiskAtTheLoss) {
    Social().Init();
    Play(100);
    Focus(false);
    StoredSettings::Reload();  // what the loss wrote is on disk
    EXPECT_EQ(StoredSettings::GetFloat(SocialMgr::APP_RUNTIME_RECORD_KEY), 100.f);
    Play(1000);
    Focus(true);
    Play(50);
    EXPECT_EQ(Social().GetGameTotalPlayingTime(), 150.f);

    // Reset does not save. The 50 s since the focus came back were never recorded, so the next run
    // starts from 100 s and reaches 110 s, not 160 s.
    Social().Reset();
    Social().Init();  // a later run goes on from the record
    Play(10);
    EXPECT_EQ(Social().GetGameTotalPlayingTime(), 110.f);
}

TEST_F(SocialMgrTest, ATextShareCountsOnceAndAnImageShareAnnouncesItsEndFiveSecondsLater) {
    Social().Init();
    Social().ShareTextWithURL("t", "m", "u");
    EXPECT_EQ(Social().GetShareTime(), 1);
    EXPECT_EQ(bus, Lines{"1000009"});
    EXPECT_EQ(Take("Share2Social"), (Lines{"thinkingdata CustomEvent Share2Social",
                                           "appsflyer CustomEvent Share2Social"}));

    bus.clear();
    // An image share is reported to both analytics adapters like a text share, but leaves the
    // share count at 1 and sends no event at once.
    Social().ShareImage("t", "/tmp/p.png");
    EXPECT_EQ(Social().GetShareTime(), 1);
    EXPECT_EQ(Take("Share2Social").size(), 2u);
    // At 4.9 s nothing may have been sent, at 5.1 s the event is due, and the further second shows
    // that it is not repeated.
    world.Step(4.9);
    EXPECT_TRUE(bus.empty());
    world.Step(0.2);
    world.Step(1.0);
    EXPECT_EQ(bus, Lines{"2000010"});
}

TEST_F(SocialMgrTest, AndroidSharesPlainTextAsTheMessageALineFeedAndTheAddress) {
    // The platform has to be chosen before Init, which picks the adapter; the cast below checks
    // that choice.
    AndroidSdksStandIn& java = UseAndroid();
    Social().Init();
    ASSERT_NE(dynamic_cast<AndroidSocialAdapter*>(Social().adapter()), nullptr);
    struct Case {
        std::string url, text;
    };
    // An empty address still leaves the line feed at the end of the message.
    for (const Case& c : {Case{"https://x.example/p", "Such a Funny Game!\nhttps://x.example/p"},
                          Case{"", "Such a Funny Game!\n"}}) {
        Social().ShareTextWithURL("Let's play!", "Such a Funny Game!", c.url);
        // The started activity is the chooser, which carries the title; the send intent with the
        // text is its target.
        const JavaObject chooser = java.startedActivities().back();
        EXPECT_EQ(AndroidSdksStandIn::FieldOf(chooser, "title").As<std::string>(), "Let's play!");
        const JavaObject intent = AndroidSdksStandIn::FieldOf(chooser, "target").AsObject();
        EXPECT_EQ(AndroidSdksStandIn::FieldOf(intent, "action").As<std::string>(),
                  AndroidSdksStandIn::kActionSend);
        EXPECT_EQ(AndroidSdksStandIn::FieldOf(intent, "type").As<std::string>(), "text/plain");
        EXPECT_EQ(AndroidSdksStandIn::FieldOf(intent, AndroidSdksStandIn::kExtraSubject)
                      .As<std::string>(),
                  "Let's play!");
        EXPECT_EQ(
            AndroidSdksStandIn::FieldOf(intent, AndroidSdksStandIn::kExtraText).As<std::string>(),
            c.text);
    }
    // Naming a package takes another path: a Java call to shareText instead of a chooser. The two
    // shares above left no such call, hence exactly one, and all three count as shares.
    Social().ShareTextWithURLByPackage("t", "m", "u", SocialMgr::ANDROID_TWITTER_PACKAGE);
    const auto calls = Hostrun::JavaVm::Get().journal().Calls("shareText");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[2].As<std::string>(), "m\nu");
    EXPECT_EQ(calls[0].args[3].As<std::string>(), "com.twitter.android");
    EXPECT_EQ(Social().GetShareTime(), 3);
}

// Store pages by platform: what opens, whether the rate prompt is done.
TEST_F(SocialMgrTest, StorePagesOpenByPlatformAndTheDefaultOneOnlyMarksTheRatePromptDone) {
    struct Case {
        const char* what;
        bool android;
        std::function<void()> open;
        Lines opened;
        // Whether the stored rate record is negative afterwards.
        bool rateDone;
        // Lines found for OpenMarketRatePage. One is expected although two analytics adapters are
        // registered, unlike Share2Social, which gives two.
        size_t rateEvents;
    };
    // On Android another app's page opens without touching the rate prompt. The default adapter
    // opens no address at all, yet marks the prompt as done and reports the event.
    const Case cases[] = {
        {"Android, this app's rate page",
         true,
         [] { Social().OpenMarketRatePage(); },
         {"market://details?id=com.tambro.game"},
         true,
         1},
        {"Android, another app",
         true,
         [] { Social().OpenMarketDownloadPage("com.other.app"); },
         {"market://details?id=com.other.app"},
         false,
         0},
        {"default, another app",
         false,
         [] { Social().OpenMarketDownloadPage("com.other.app"); },
         {},
         true,
         1},
    };
    for (const Case& c : cases) {
        // Clears the previous case's rate mark and requested addresses; a mark of -1 left over
        // would make the second case look done.
        StoredSettings::DeleteAll();
        UrlOpener::ClearRequested();
        Hostrun::Device::SetPlatform(c.android ? Hostrun::RuntimePlatform::Android
                                               : Hostrun::RuntimePlatform::LinuxPlayer);
        Social().Init();
        c.open();
        EXPECT_EQ(UrlOpener::requested(), c.opened) << c.what;
        // The fallback of 1 makes a missing record count as not done.
        EXPECT_EQ(StoredSettings::GetFloat(SocialMgr::RATE_RECORD_KEY, 1) < 0, c.rateDone)
            << c.what;
        EXPECT_EQ(Take("OpenMarketRatePage").size(), c.rateEvents) << c.what;
    }
    // The last case left the default adapter in place, which is also why the detail page address
    // below is empty until Android is chosen and Init runs again.
    Social().OpenMarketDownloadPage("com.other.app");
    EXPECT_EQ(Count("appsflyer CustomEvent CrossExt|com.other.app"), 1u)
        << "every adapter hears of it";
    EXPECT_EQ(Social().GetMarketDetailPageURL(), "");
    Hostrun::Device::SetPlatform(Hostrun::RuntimePlatform::Android);
    Social().Init();
    EXPECT_EQ(Social().GetMarketDetailPageURL(), "market://details?id=com.tambro.game");
    EXPECT_TRUE(Social().supportShare2Social());
}

TEST_F(SocialMgrTest, OnIOSScoresGoToTheTablesLeaderboardOnceThePlayerIsAuthenticated) {
    Hostrun::Device::SetPlatform(Hostrun::RuntimePlatform::IPhonePlayer);
    SDKConfig::S()->iosAppID = "123";
    GameServiceSdk& service = GameServiceSdk::Get();
    Social().Init();
    auto* ios = dynamic_cast<IOSSocialAdapter*>(Social().adapter());
    ASSERT_NE(ios, nullptr);
    // Init has asked for authentication but no answer has come, so both calls are dropped;
    // together they leave a single log line.
    Social().ReportScore("best", 42);
    Social().ShowLeaderboardUI();
    EXPECT_EQ(service.journal().Lines(), Lines{"Authenticate"})
        << "nothing before the authentication";
    EXPECT_EQ(log.texts(), (Lines{"Init[SocialMgr]", "GameCenter Not Auth Now."}));

    // Answers the request that Init left waiting; only then does the adapter's own state turn
    // true.
    service.SetAuthenticated(true);
    ASSERT_TRUE(service.CompleteNext(true));
    EXPECT_TRUE(ios->gameCenterState());
    struct Case {
        std::string leaderboard;
        Lines sent;
        std::string logged;
    };
    // The id given by the game is looked up in the table and Param1 is what the service receives:
    // "best" becomes "gc.best". An empty id, a missing row and a row with an empty Param1 each
    // stop with their own message.
    const Case cases[] = {
        {"best", {"ReportScore gc.best 42"}, ""},
        {"", {}, "Invalid Leaderboard."},
        {"missing", {}, "Not Find Leaderboard Data:missing"},
        {"empty", {}, "Invalid GameCenter leaderboard Config"},
    };
    for (const Case& c : cases) {
        // Empties the journal for an exact comparison; the authentication is then set again for
        // the case.
        service.Reset();
        service.SetAuthenticated(true);
        log.Clear();
        Social().ReportScore(c.leaderboard, 42);
        EXPECT_EQ(service.journal().Lines(), c.sent) << c.leaderboard;
        EXPECT_EQ(log.texts(), (c.logged.empty() ? Lines{} : Lines{c.logged})) << c.leaderboard;
    }
    // Leaves one report waiting, so that the failure answer below has something to complete.
    Social().ReportScore("best", 42);
    log.Clear();
    ASSERT_TRUE(service.CompleteNext(false));
    EXPECT_EQ(log.texts(), Lines{"[GameCenter]OnReportScoreEvent:False"});
    EXPECT_EQ(Social().GetMarketDetailPageURL(), "itms-apps://itunes.apple.com/app/id123");

    Social().Init();  // a new adapter: the old one's answers go nowhere
    service.SetLocalUser(false);
    Social().Init();
    EXPECT_FALSE(dynamic_cast<IOSSocialAdapter*>(Social().adapter())->gameCenterState());
}

// The language code is appended to the prefix first: "tip" in "en" reads the "tipen" rows. For
// "fr" there is no "tipfr_Count", so the plain "tip" rows serve.
TEST_F(SocialMgrTest, ARandomTextComesFromTheLanguagesRowsElseThePrefixsElseNothing) {
    I18Mgr::S().SetLang("en");
    // The pick is random, so each draw is only checked to be one of the three; no draw is required
    // to hit a particular text.
    for (int i = 0; i < 20; ++i) {
        const auto text = Social().GetRandomLanguageConfig("tip");
        ASSERT_TRUE(text);
        EXPECT_TRUE(*text == "Hello" || *text == "Hi" || *text == "Hey") << *text;
    }
    I18Mgr::S().SetLang("fr");
    EXPECT_EQ(Social().GetRandomLanguageConfig("tip"), "Salut");
    // The two failures differ: "none" has no count row in either form, while "bad" has a count of
    // 1 and no text behind it. Both answer nothing and log an error.
    EXPECT_EQ(Social().GetRandomLanguageConfig("none"), std::nullopt);
    EXPECT_EQ(Social().GetRandomLanguageConfig("bad"), std::nullopt);
    EXPECT_EQ(Errors(), (Lines{"Not Find RandomLanguageConfig:none",
                               "Invalid Count Config For RandomLanguageConfig:bad"}));
    // The language is global and the fixture does not set it back.
    I18Mgr::S().SetLang("en");
}

TEST_F(SocialMgrTest, TheStartUpStartsTheManagerAndTheTableKeepsTheFirstOfAnId) {
    SocialLibrary::Start();
    SDKStartServices::InitSocial();
    EXPECT_NE(Social().adapter(), nullptr);
    EXPECT_EQ(log.texts(), Lines{"Init[SocialMgr]"});
    // Takes the installed start function out again, so it does not outlive this test.
    SDKStartServices::InstallSocial({});

    log.Clear();
    // Two rows share the id "x". The second is logged and skipped, the first keeps its "1", and
    // the parse still ends as a success.
    TDSocialAdapterTable::Parse(
        Testing::Bytes("id\tp1\tp2\nstring\tstring\tstring\nId\tParam1\tParam2\nx\t1\t\nx\t2\t\n"));
    EXPECT_EQ(TDSocialAdapterTable::count(), 1);
    EXPECT_EQ(TDSocialAdapterTable::GetData("x")->param1(), "1");
    EXPECT_EQ(TDSocialAdapterTable::GetData("y"), nullptr);
    EXPECT_EQ(log.texts(), (Lines{"Invaild,  TDSocialAdapterTable Id already exists x",
                                  "Parse Success TDSocialAdapter"}));
    EXPECT_THROW(Social().GetPriorityScore(), NotImplemented);
}

}  // namespace
}  // namespace Ostra
