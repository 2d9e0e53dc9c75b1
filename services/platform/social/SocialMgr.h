#pragma once
// The one way the rest of the system shares text, links and images, opens
// store pages, reports scores and achievements and asks for notifications:
// each request goes to the platform's social adapter (Android's where the
// engine reports Android, iOS's on iOS, else the default one), and the
// manager adds what is the same everywhere: the share counter
// ("share_key100"), OnShare2Social (1000009) after a text share and
// OnShareImageFinish (2000010) five real seconds after an image share, the
// analytics events, the play time in the foreground ("record_runtime_12143")
// and the rate prompt's timing ("record_rate_1202").
//
// What a caller must know: before Init there is no adapter and the
// forwarding operations do nothing. Play time counts only while the
// application has the focus; the rate prompt is due once more than 1200
// seconds of play passed since the last postponement (or since the start of
// play on a fresh install), and never again once the store's rate page was
// opened. Every share counts as done: no adapter reports an outcome. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"
#include "platform/scene/Boxed.h"
#include "services/analytics/sdk/SDKAdapter.h"
#include "services/platform/social/ISocialAdapter.h"

namespace Ostra {

class SocialMgr : public TSingleton<SocialMgr>, public ISocialAdapter, public ISDKAdapter {
  public:
    static constexpr std::string_view APP_RUNTIME_RECORD_KEY = "record_runtime_12143";
    static constexpr std::string_view RATE_RECORD_KEY = "record_rate_1202";
    static constexpr std::string_view SHARE_TIME_RECORD_KEY = "share_key100";
    static constexpr std::string_view ANDROID_FACEBOOK_PACKAGE = "com.facebook.katana";
    static constexpr std::string_view ANDROID_INSTAGRAM_PACKAGE = "com.instagram.android";
    static constexpr std::string_view ANDROID_TWITTER_PACKAGE = "com.twitter.android";
    // Seconds of play between two rate prompts.
    static constexpr float kRatePromptSeconds = 1200;
    static constexpr float kImageShareFinishSeconds = 5;

    // The UTC clock in whole seconds since the year 1; empty: the system's.
    using Clock = std::function<int64_t()>;
    static void SetClock(Clock clock) { s_Clock = std::move(clock); }

    // The platform's adapter, set up with the SDK configuration; the play
    // time's start; the focus listener; "Init[SocialMgr]".
    void Init();
    ISocialAdapter* adapter() const { return m_Adapter.get(); }

    bool supportShare2Social() const override;
    void ShowLeaderboardUI() override;
    void ReportScore(std::string_view leaderboard, int64_t score) override;
    void ShowAchievmentsUI() override;
    void ReportAchievementsUI(std::string_view achievementID, double progress) override;
    void ShareTextWithURL(std::string_view title, std::string_view msg,
                          std::string_view url) override;
    void ShareTextWithURLByPackage(std::string_view title, std::string_view msg,
                                   std::string_view url, std::string_view package) override;
    void OpenMarketRatePage() override;
    // Also "CrossExt" with the identifier to every analytics adapter.
    void OpenMarketDownloadPage(std::string_view identifyer) override;
    void ShareImage(std::string_view title, std::string_view path) override;
    void RecommandApp(std::string_view AppId) override;
    std::string GetMarketDetailPageURL() override;
    void NotificationMessage(std::string_view title, std::string_view message,
                             int64_t newDate) override;
    void CleanNotification() override;

    int32_t GetShareTime() const;
    // Seconds played in the foreground, over every run.
    float GetGameTotalPlayingTime() const;
    bool NeedShowRatePanel() const;
    // The player went to the store: never again; "OpenMarketRatePage".
    void RecordShowRatePanel();
    // The player postponed: due after another 1200 s of play.
    void RecordOpenRatePanel();
    // A variant of "<prefix><language>" (else "<prefix>") from the social
    // adapter table, at random; nothing, with an error, without the rows.
    std::optional<std::string> GetRandomLanguageConfig(std::string_view prefix) const;

    // Not set up from an entry: both throw NotImplemented.
    int32_t GetPriorityScore() override;
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

    // Forgets the adapter and the listener (tests).
    void Reset();

  private:
    void OnApplicationFocusChange(int32_t key, std::span<const Hostrun::Boxed> args);
    void CountTextShare();
    static int64_t Now();

    std::unique_ptr<ISocialAdapter> m_Adapter;
    int64_t m_StartRunningSecond = 0;
    bool m_FocusRegistered = false;
    static inline Clock s_Clock;
};

}  // namespace Ostra
