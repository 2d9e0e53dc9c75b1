#include "adclient/api/CorvaneAds.h"

#include <gtest/gtest.h>

#include "adclient/api/ClientFactory.h"
#include "adclient/api/ProcessClient.h"
#include "platform/device/Device.h"
#include "adclient/formats/FormatAds.h"
#include "platform/java/JavaVm.h"

namespace CorvaneAdSdk::Api {
namespace {

using Platforms::ClientFactory;
using Platforms::ClientPlatform;

TEST(CorvaneAdsTest, AppTrackingIsNeverDeterminedAndAnswersAtOnce) {
    struct Listener : ATTrackingManager::ATTrackingAuthorizationListener {
        // Collects the answers instead of keeping the last one, so the comparison below fails on a
        // second callback as well as on a wrong or missing one.
        std::vector<ATTrackingAuthorizationStatus> answers;
        void OnCompletion(ATTrackingAuthorizationStatus status) override {
            answers.push_back(status);
        }
    } listener;
    ATTrackingManager::RequestTrackingAuthorization(&listener);
    EXPECT_EQ(listener.answers, std::vector<ATTrackingAuthorizationStatus>{
                                    ATTrackingAuthorizationStatus::NotDetermined});
    // Passes if the call simply returns: a null listener must not be dereferenced.
    ATTrackingManager::RequestTrackingAuthorization(nullptr);
    EXPECT_EQ(ATTrackingManager::TrackingAuthorizationStatus(),
              ATTrackingAuthorizationStatus::NotDetermined);
}

TEST(CorvaneAdsTest, TheFactoryChoosesByTheEnginesPlatform) {
    using Hostrun::RuntimePlatform;
    // Pairs an engine platform with the expected choice. The last two rows have no case in the
    // factory and exercise its default branch.
    struct Row {
        RuntimePlatform engine;
        ClientPlatform clients;
    } rows[] = {{RuntimePlatform::Android, ClientPlatform::Android},
                {RuntimePlatform::IPhonePlayer, ClientPlatform::iOS},
                {RuntimePlatform::LinuxPlayer, ClientPlatform::None},
                {RuntimePlatform::Editor, ClientPlatform::None}};
    for (const Row& row : rows) {
        Hostrun::Device::SetPlatform(row.engine);
        // The engine number is printed on failure, since the rows share this line and would
        // otherwise look alike.
        EXPECT_EQ(ClientFactory::Platform(), row.clients) << static_cast<int>(row.engine);
    }
    // Without this the last row's Editor would stay set for later tests.
    Hostrun::Device::SetPlatform(std::nullopt);
}

// Without the SDK the public objects still work: nothing happens, nothing
// is ready, nothing is raised, and nothing crosses to Java.
TEST(CorvaneAdsTest, WithoutTheSdkEverythingAnswersEmpty) {
    Hostrun::JavaVm::Get().Reset();  // no SDK classes: a Java call would fail
    // Clients made by an earlier test would otherwise be reused, and this test would not reach the
    // dummies.
    ForgetProcessClients();
    RewardedVideoAd ad("unit");
    // Both handlers add to this one counter, so a single zero check covers the loaded and the
    // rewarded event.
    int raised = 0;
    ad.OnAdLoaded.Add([&](const EventSource&, const std::shared_ptr<AdEventArgs>&) { ++raised; });
    ad.OnRewarded.Add(
        [&](const EventSource&, const std::shared_ptr<RewardedEventArgs>&) { ++raised; });
    ad.LoadAd();
    ad.Show("scene");
    EXPECT_FALSE(ad.IsReady());
    EXPECT_EQ(ad.GetReadyLineItem(), nullptr);
    EXPECT_EQ(ad.GetRewardItem(), nullptr);
    EXPECT_EQ(raised, 0);

    CorvaneAds::Init("app");
    CorvaneAds::SetLineItemFilter(nullptr);
    EXPECT_EQ(CorvaneAds::GetUid(), "");
    EXPECT_EQ(CorvaneConfigUtil::GetAdUnitId("splash"), "");
    EXPECT_EQ(CorvaneConfigUtil::GetChannel(), "");
    EXPECT_FALSE(ScreenUtil::IsPortrait());
    EXPECT_FALSE(ScreenUtil::IsTablet());
    SplashAd splash("unit");
    splash.Show(SplashOrientation::Portrait);
    EXPECT_FALSE(splash.IsReady());
    // The journal was emptied by the Reset at the top, so one recorded call would mean that
    // something above went to Java.
    EXPECT_TRUE(Hostrun::JavaVm::Get().journal().Calls().empty());
    // Drops the dummies made here, so a later test gets clients for its own platform.
    ForgetProcessClients();
}

}  // namespace
}  // namespace CorvaneAdSdk::Api
