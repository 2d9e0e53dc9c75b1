#pragma once
// The platforms' social adapters. Android's shares through the system's
// share sheet and the maker's share plugin ("com.pellum.share.AndroidShare")
// and opens store pages through the engine's URL opener; iOS's reports to
// the platform game service (leaderboards by the social adapter table's
// Param1) and knows the App Store link; the default one (every other
// platform, this desktop) shares nothing and counts opening a store page as
// the rate prompt done.
//
// What a caller must know: the Android share text is the message, one line
// feed, then the address. A Java failure is the bridge's exception and
// reaches the caller. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/java/Java.h"
#include "services/analytics/sdk/SDKAdapter.h"
#include "services/platform/social/ISocialAdapter.h"

namespace Ostra {

class AndroidSocialAdapter : public AbstractSDKAdapter, public ISocialAdapter {
  public:
    static constexpr std::string_view kShareClass = "com.pellum.share.AndroidShare";
    static constexpr std::string_view kMarketClass = "com.pellum.share.MarketHelper";
    static constexpr std::string_view kIntentClass = "android.content.Intent";
    static constexpr std::string_view kStorePage = "market://details?id={0}";

    void ShowLeaderboardUI() override {}
    void ReportScore(std::string_view, int64_t) override {}
    void ShowAchievmentsUI() override {}
    void ReportAchievementsUI(std::string_view, double) override {}
    // The system share sheet with a plain-text intent.
    void ShareTextWithURL(std::string_view title, std::string_view msg,
                          std::string_view url) override;
    void ShareTextWithURLByPackage(std::string_view title, std::string_view msg,
                                   std::string_view url, std::string_view package) override;
    void OpenMarketRatePage() override;
    void OpenMarketDownloadPage(std::string_view identifyer) override;
    void ShareImage(std::string_view title, std::string_view path) override;
    void RecommandApp(std::string_view AppId) override;
    // The store page of the running application's own package.
    std::string GetMarketDetailPageURL() override;
    bool supportShare2Social() const override { return true; }
    void NotificationMessage(std::string_view, std::string_view, int64_t) override {}
    void CleanNotification() override {}

  private:
    const Hostrun::JavaObject& Activity();
    const Hostrun::JavaClass& ShareClass();
    const Hostrun::JavaClass& RecommendClass();

    Hostrun::JavaObject m_ActivityObject;
    std::optional<Hostrun::JavaClass> m_ShareClass;
    std::optional<Hostrun::JavaClass> m_recommendClass;
};

class IOSSocialAdapter : public AbstractSDKAdapter, public ISocialAdapter {
  public:
    static constexpr std::string_view kAppStorePage = "itms-apps://itunes.apple.com/app/id{0}";

    void ShowLeaderboardUI() override;
    void ReportScore(std::string_view leaderboard, int64_t score) override;
    void ShowAchievmentsUI() override;
    void ReportAchievementsUI(std::string_view achievementID, double progress) override;
    void ShareTextWithURL(std::string_view, std::string_view, std::string_view) override {}
    void ShareTextWithURLByPackage(std::string_view, std::string_view, std::string_view,
                                   std::string_view) override {}
    void OpenMarketRatePage() override {}
    void OpenMarketDownloadPage(std::string_view) override {}
    void ShareImage(std::string_view, std::string_view) override {}
    void RecommandApp(std::string_view) override {}
    // The App Store page of the configuration's iosAppID.
    std::string GetMarketDetailPageURL() override;
    bool supportShare2Social() const override { return true; }
    void NotificationMessage(std::string_view, std::string_view, int64_t) override {}
    void CleanNotification() override {}

    bool gameCenterState() const { return m_GameCenterState; }
    void OnAuthenticatedEvent(bool success);
    void OnReportScoreEvent(bool success);
    void OnReportAchievementsEvent(bool success);

  protected:
    // False without a local player; otherwise starts the authentication.
    bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

  private:
    std::function<void(bool)> Completion(void (IOSSocialAdapter::*handler)(bool));

    bool m_GameCenterState = false;
    std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

class DefauleSocialAdapter : public AbstractSDKAdapter, public ISocialAdapter {
  public:
    using AbstractSDKAdapter::InitWithConfig;
    bool InitWithConfig(const SDKConfig&) { return true; }

    void ShowLeaderboardUI() override {}
    void ReportScore(std::string_view, int64_t) override {}
    void ShowAchievmentsUI() override {}
    void ReportAchievementsUI(std::string_view, double) override {}
    void ShareTextWithURL(std::string_view, std::string_view, std::string_view) override {}
    void ShareTextWithURLByPackage(std::string_view, std::string_view, std::string_view,
                                   std::string_view) override {}
    // Both only mark the rate prompt done (SocialMgr::RecordShowRatePanel).
    void OpenMarketRatePage() override;
    void OpenMarketDownloadPage(std::string_view identifyer) override;
    void ShareImage(std::string_view, std::string_view) override {}
    void RecommandApp(std::string_view) override {}
    std::string GetMarketDetailPageURL() override { return {}; }
    bool supportShare2Social() const override { return false; }
    void NotificationMessage(std::string_view, std::string_view, int64_t) override {}
    void CleanNotification() override {}
};

}  // namespace Ostra
