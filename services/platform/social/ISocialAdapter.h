#pragma once
// What a platform's social adapter does for the social manager: the game
// service's leaderboards and achievements, shares of text, links and
// images, store pages, and local notifications. An operation a platform has
// not is an empty one there. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ostra {

class ISocialAdapter {
  public:
    virtual ~ISocialAdapter() = default;

    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportScore(std::string_view leaderboard, int64_t score) = 0;
    virtual void ShowAchievmentsUI() = 0;
    virtual void ReportAchievementsUI(std::string_view achievementID, double progress) = 0;
    virtual void ShareTextWithURL(std::string_view title, std::string_view msg,
                                  std::string_view url) = 0;
    // Into the app of that package.
    virtual void ShareTextWithURLByPackage(std::string_view title, std::string_view msg,
                                           std::string_view url, std::string_view package) = 0;
    // This app's page in the platform's store.
    virtual void OpenMarketRatePage() = 0;
    // Another app's page.
    virtual void OpenMarketDownloadPage(std::string_view identifyer) = 0;
    virtual void ShareImage(std::string_view title, std::string_view path) = 0;
    virtual void RecommandApp(std::string_view AppId) = 0;
    virtual std::string GetMarketDetailPageURL() = 0;
    virtual bool supportShare2Social() const = 0;
    // `newDate` in local date-time ticks.
    virtual void NotificationMessage(std::string_view title, std::string_view message,
                                     int64_t newDate) = 0;
    virtual void CleanNotification() = 0;
};

}  // namespace Ostra
