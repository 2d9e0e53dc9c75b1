/*
 * Defines fake native entry points that log calls or keep what they were given, then checks how
 * the C++ clients use them. Control runs both ways: a client calls the fakes, and a test calls the
 * stored callbacks with the stored client handle, as the native side would. The globals are shared
 * by the whole file and the fixture clears only the call log, so a test has to make its client
 * before it uses a stored callback.
 */
#include "adclient/platforms/ios/Clients.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "adclient/platforms/ios/DataClients.h"

// A small native library: the entry points these tests use, recording what
// they were asked. Every other entry point stays missing.
namespace {
// Guards g_calls alone; the handles, callbacks and extras below are plain globals.
std::mutex g_mutex;
std::vector<std::string> g_calls;
// Counts up across tests and is not reset, so tests ask a client for its handle instead of
// expecting a fixed number.
CVADHandle g_nextHandle = 100;
std::string g_serverExtras;
CVADAdCallback g_bannerLoaded = nullptr;
CVADAdLineItemFilterCallback g_bannerFilter = nullptr;
CVADAdRewardCallback g_rewarded = nullptr;
// The client handle most recently passed to each create call. A callback takes it as its first
// argument to find its client, and a newer client of the same kind overwrites it.
CVADHandle g_rewardedClient = 0, g_bannerClient = 0, g_trackerClient = 0;
CVADTrackCallback g_trackClosed = nullptr, g_trackAdUnitSkipped = nullptr;

void Record(std::string call) {
    std::lock_guard lock(g_mutex);
    g_calls.push_back(std::move(call));
}
std::string N(CVADHandle h) {
    return std::to_string(h);
}
}  // namespace

extern "C" {
void CVADRelease(CVADHandle obj) {
    Record("CVADRelease(" + N(obj) + ")");
}
CVADHandle CVADCreateBannerAd(CVADHandle client, const char* adUnitId) {
    g_bannerClient = client;
    Record(std::string("CVADCreateBannerAd(") + adUnitId + ")");
    return g_nextHandle++;
}
void CVADSetBannerAdCallbacks(CVADHandle ad, CVADAdCallback didReceiveAd, CVADAdErrorCallback,
                              CVADAdCallback, CVADAdCallback, CVADAdCallback) {
    g_bannerLoaded = didReceiveAd;
    Record("CVADSetBannerAdCallbacks(" + N(ad) + ")");
}
void CVADSetBannerAdSize(CVADHandle ad, int adSize) {
    Record("CVADSetBannerAdSize(" + N(ad) + ", " + std::to_string(adSize) + ")");
}
void CVADSetBannerLineItemFilterCallback(CVADHandle, CVADAdLineItemFilterCallback callback) {
    g_bannerFilter = callback;
}
void CVADDestroyBannerView(CVADHandle ad) {
    Record("CVADDestroyBannerView(" + N(ad) + ")");
}
CVADHandle CVADCreateRewardedVideoAd(CVADHandle client, const char*) {
    g_rewardedClient = client;
    return g_nextHandle++;
}
void CVADSetRewardedVideoAdCallbacks(CVADHandle, CVADAdCallback, CVADAdCallback, CVADAdCallback,
                                     CVADAdCallback, CVADAdErrorCallback, CVADAdCallback,
                                     CVADAdCallback, CVADAdRewardCallback didReward,
                                     CVADAdCallback) {
    g_rewarded = didReward;
}
void CVADDestroyRewardedVideoAd(CVADHandle) {}
// The returned pointer has to outlive the call, and one test reads a name from a second thread, so
// each thread gets its own buffer. The text lasts until the next call on that thread.
const char* CVADGetLineItemName(CVADHandle lineItem) {
    static thread_local std::string name;
    name = "li-" + N(lineItem);
    return name.c_str();
}
const char* CVADGetLineItemServerExtras(CVADHandle) {
    return g_serverExtras.c_str();
}
int CVADGetAdUnitBannerAdSize(CVADHandle) {
    return 11;
}
CVADHandle CVADCreateNativeAdLayout(const char* layout) {
    Record(std::string("CVADCreateNativeAdLayout(") + layout + ")");
    return g_nextHandle++;
}
// Each use logs its own name through stringizing and drops the handle, so the tests see which
// areas were added and in what order, but not to which layout.
#define FAKE_AREA(name)     \
    void name(CVADHandle) { \
        Record(#name);      \
    }
FAKE_AREA(CVADAddInteractiveAreaTitle)
FAKE_AREA(CVADAddInteractiveAreaSubTitle)
FAKE_AREA(CVADAddInteractiveAreaBody)
FAKE_AREA(CVADAddInteractiveAreaAdvertiser)
FAKE_AREA(CVADAddInteractiveAreaCallToAction)
FAKE_AREA(CVADAddInteractiveAreaIcon)
FAKE_AREA(CVADAddInteractiveAreaMediaView)
FAKE_AREA(CVADAddInteractiveAreaAdChoices)
FAKE_AREA(CVADAddInteractiveAreaRatingView)
FAKE_AREA(CVADAddInteractiveAreaRatingLabel)
FAKE_AREA(CVADAddInteractiveAreaPrice)
FAKE_AREA(CVADAddInteractiveAreaStore)
FAKE_AREA(CVADAddInteractiveAreaRootView)
#undef FAKE_AREA
CVADHandle CVADCreateTracker(CVADHandle trackerClient) {
    g_trackerClient = trackerClient;
    return g_nextHandle++;
}
// All callbacks have the same type, so only position tells them apart: closed is the eighth and
// adUnitSkipped the nineteenth. A swapped pair would still compile.
void CVADSetTrackerCallbacks(CVADHandle, CVADTrackCallback, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback closed, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback adUnitSkipped, CVADTrackCallback, CVADTrackCallback,
                             CVADTrackCallback, CVADTrackCallback, CVADTrackCallback) {
    g_trackClosed = closed;
    g_trackAdUnitSkipped = adUnitSkipped;
}
// Answers a number different from the one given, so a test can tell that the line item was asked
// for and not built from the tracker info handle.
CVADHandle CVADGetTrackerInfoLineItem(CVADHandle trackerInfo) {
    return trackerInfo + 1;
}
}  // extern "C"

namespace CorvaneAdSdk::Platforms::iOS {
namespace {

class IosBridgeTest : public ::testing::Test {
  protected:
    // Also called by hand between table rows. Stored callbacks and client handles survive it.
    void SetUp() override {
        std::lock_guard lock(g_mutex);
        g_calls.clear();
    }
    // Returns a copy, so comparisons run without holding the lock.
    std::vector<std::string> calls() {
        std::lock_guard lock(g_mutex);
        return g_calls;
    }
};

TEST_F(IosBridgeTest, ABannerMakesItsAdPassesSizesAsNumbersAndReleasesOnDestroy) {
    BannerClient banner("unit-b");
    const CVADHandle ad = banner.BannerAdPtr();
    // Taken before Destroy, after which the client reports 0.
    const std::string h = N(ad);
    banner.SetAdSize(Api::BannerAdSize::BANNER_728_90);
    banner.Destroy();
    EXPECT_EQ(banner.BannerAdPtr(), 0);
    banner.Destroy();  // nothing left to destroy
    // The full list fixes the order, with the view destroyed before its handle is released, and
    // shows that the second Destroy added nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "CVADCreateBannerAd(unit-b)", "CVADSetBannerAdCallbacks(" + h + ")",
                           "CVADSetBannerAdSize(" + h + ", 4)", "CVADDestroyBannerView(" + h + ")",
                           "CVADRelease(" + h + ")"}));
    // An ad unit's native size 11 reads back as the 728x90 banner.
    EXPECT_EQ(Api::AdUnit(std::make_shared<AdUnitClient>(7)).GetBannerAdSize(),
              Api::BannerAdSize::BANNER_728_90);
}

TEST_F(IosBridgeTest, ReplacingTheAdHandleReleasesTheOldOneFirst) {
    BannerClient banner("unit");
    const CVADHandle old = banner.AdPtr();
    banner.SetAdPtr(555);
    // Being last in the log, the release is followed by no new create or callback registration:
    // the given handle is simply adopted.
    EXPECT_EQ(calls().back(), "CVADRelease(" + N(old) + ")");
    EXPECT_EQ(banner.AdPtr(), 555);
}

TEST_F(IosBridgeTest, CallbacksFindTheirClientUntilItIsGone) {
    // Declared outside the block because the handler refers to it, and the late call with 44 would
    // write here if it were still delivered.
    std::vector<std::string> loaded;
    CVADAdCallback callback = nullptr;
    CVADHandle handle = 0;
    {
        BannerClient banner("unit");
        callback = g_bannerLoaded;
        handle = g_bannerClient;
        banner.OnAdLoaded.Add(
            [&](const EventSource& sender, const std::shared_ptr<Api::AdEventArgs>& args) {
                EXPECT_EQ(&sender, &banner);
                loaded.push_back(args->lineItem->GetName());
            });
        // Calls in from another thread; the join ends that thread before the next step, so the
        // vector needs no lock.
        std::thread([&] { callback(handle, 42); }).join();
        callback(handle + 1000, 43);  // no such client
    }
    callback(handle, 44);  // gone: nothing happens
    // Only 42 arrives: 43 named an unknown client and 44 came after the banner's scope ended.
    EXPECT_EQ(loaded, std::vector<std::string>{"li-42"});
}

TEST_F(IosBridgeTest, ARewardCarriesItsValuesWithoutAskingTheNativeSide) {
    RewardedVideoClient rewarded("unit-r");
    std::shared_ptr<Api::RewardedEventArgs> got;
    rewarded.OnRewarded.Add(
        [&](const EventSource&, const std::shared_ptr<Api::RewardedEventArgs>& a) { got = a; });
    // The arguments are the client, line item 9, the reward type and the amount.
    g_rewarded(g_rewardedClient, 9, "coin", 25);
    ASSERT_TRUE(got);
    // CVADGetRewardItemType and CVADGetRewardItemAmount are missing here:
    // reading them would throw.
    EXPECT_EQ(got->rewardItem->GetRewardType(), "coin");
    EXPECT_EQ(got->rewardItem->GetAmount(), 25);
    // Unlike the reward, the line item holds just a handle, so its name is still fetched from the
    // fake.
    EXPECT_EQ(got->lineItem->GetName(), "li-9");
}

TEST_F(IosBridgeTest, FiltersAreKeptAndAskedByTheNativeSide) {
    struct Named : Api::LineItemFilter {
        bool Accept(std::shared_ptr<Api::LineItem> lineItem) override {
            return lineItem->GetName() == "li-1";
        }
    };
    BannerClient banner("unit");
    // Drops what an earlier test may have left, so the null check below speaks for this banner
    // only.
    g_bannerFilter = nullptr;
    banner.SetLineItemFilter(nullptr);
    EXPECT_EQ(g_bannerFilter, nullptr);
    // The test keeps no reference to this filter, so the later calls work only if it is held
    // elsewhere.
    banner.SetLineItemFilter(std::make_shared<Named>());
    ASSERT_NE(g_bannerFilter, nullptr);
    // Item 1 is named li-1 and passes; item 2 is named li-2 and is refused.
    EXPECT_TRUE(g_bannerFilter(g_bannerClient, 1));
    EXPECT_FALSE(g_bannerFilter(g_bannerClient, 2));
}

TEST_F(IosBridgeTest, NativeLayoutsAddOneCallPerHeldViewAndNoneForTheCustomView) {
    using Api::InteractiveArea;
    // The expected adds follow the order of the conversion's table, not the order of the builder
    // calls: the rating text is added first, yet the title comes first. One rating text view also
    // yields two calls, the rating view and its label.
    struct Row {
        const char* what;
        std::shared_ptr<InteractiveArea> area;
        std::vector<std::string> adds;
    } rows[] = {
        {"custom view only",
         [] {
             auto a = InteractiveArea::Builder();
             a->AddCustomView();
             return a;
         }(),
         {}},
        {"rating text",
         [] {
             auto a = InteractiveArea::Builder();
             a->AddRatingTextView().AddTitle().AddRootLayout();
             return a;
         }(),
         {"CVADAddInteractiveAreaTitle", "CVADAddInteractiveAreaRatingView",
          "CVADAddInteractiveAreaRatingLabel", "CVADAddInteractiveAreaRootView"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Empties the log so that each row is compared with its own calls only.
        SetUp();
        auto layout = std::make_shared<Api::NativeAdLayout>("native");
        layout->SetInteractiveArea(row.area);
        Utils::ToHostrunNativeAdLayout(layout);
        std::vector<std::string> expected{"CVADCreateNativeAdLayout(native)"};
        expected.insert(expected.end(), row.adds.begin(), row.adds.end());
        EXPECT_EQ(calls(), expected);
    }
    EXPECT_EQ(Utils::ToHostrunNativeAdLayout(nullptr), 0);
}

TEST_F(IosBridgeTest, ServerExtrasAreTheMembersOfAJsonObject) {
    // The first row puts b before a to show that text order is kept and not sorted, and that 1 and
    // true come back as text. An array or broken text gives no members.
    struct Row {
        const char* json;
        OrderedStringMap extras;
    } rows[] = {
        {R"({"b": "2", "a": 1, "c": true})", {{"b", "2"}, {"a", "1"}, {"c", "true"}}},
        {R"(["a", "b"])", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        // Set before the read, because the line item fetches its extras when asked.
        g_serverExtras = row.json;
        EXPECT_EQ(Api::LineItem(std::make_shared<LineItemClient>(1)).GetServerExtras(), row.extras)
            << row.json;
    }
}

TEST_F(IosBridgeTest, TheTrackerRaisesItsEventsFromTheNativeCallbacks) {
    CorvaneTrackerClient tracker;
    EXPECT_NE(g_trackerClient, 0);
    std::vector<std::string> seen;
    tracker.OnAdClosed.Add(
        [&](const EventSource&, const std::shared_ptr<Api::TrackerEventArgs>& a) {
            seen.push_back(a->trackerInfo->GetLineItem()->GetName());
        });
    tracker.OnAdUnitSkipped.Add(
        [&](const EventSource&, const std::shared_ptr<Api::TrackerAdUnitEventArgs>&) {
            seen.push_back("unit skipped");
        });
    // Tracker info 20 leads to line item 21, hence li-21 below.
    g_trackClosed(g_trackerClient, 20);
    // The handler leaves its arguments unread, since the fakes have no entry point for the ad unit
    // behind them.
    g_trackAdUnitSkipped(g_trackerClient, 30);
    EXPECT_EQ(seen, (std::vector<std::string>{"li-21", "unit skipped"}));
}

TEST_F(IosBridgeTest, AMissingEntryPointFailsWithItsName) {
    try {
        CorvaneClient::Instance()->Init("app");
        // Reached only if Init returns normally, which would mean the missing entry point went
        // unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const MissingEntryPoint& e) {
        EXPECT_NE(std::string(e.what()).find("CVADInit"), std::string::npos) << e.what();
    }
    // What the native side has no call for makes none.
    CorvaneClient::Instance()->SetDownloadConfirmNetwork(Api::DownloadNetwork::WIFI);
    SplashClient splash("unit");
    splash.Show("scene", Api::SplashOrientation::Landscape);
    EXPECT_FALSE(splash.IsReady());
    // The log covers the fakes that record; a call to an entry point without a fake would have
    // thrown earlier, as Init does above.
    EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace CorvaneAdSdk::Platforms::iOS
