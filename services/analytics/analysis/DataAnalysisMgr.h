#pragma once
// The analytics hub: the single entry for analytics. Each call goes to every
// registered adapter in registration order (CustomEvent skips the attribution
// adapter, platform "appsflyer"); the hub also keeps the common event
// properties, sends events once per run, once per install or once per
// install day, reports panels for the panel manager and guide steps for the
// guide engine, keeps the install-day count and sends the start, retention
// and login statistics.
//
// What a caller must know: events sent before the adapters are registered
// (InitSupplement) reach nobody and are not kept. The once-per-install and
// once-per-day marks are stored settings: integers named by the event id (a
// dated mark by the id followed by its label) holding 1 or the install-day
// count. The install-day count is computed once per run, at Init, from the
// local date and time of the first start: it is the whole days from that
// instant to the start of today, so it becomes 1 on the second day after it.
// Main thread only; an adapter's failure is its own.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/ui/panels/PanelDefine.h"
#include "platform/scene/Boxed.h"
#include "services/analytics/analysis/EventMaps.h"
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/analysis/TovariEvtDefine.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class DataAnalysisMgr : public TMonoSingleton<DataAnalysisMgr>,
                        public IDataAnalysisAdapter,
                        public ISDKAdapter,
                        public IPanelEventLogger {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::DataAnalysisMgr};
    static constexpr std::string_view KEY_APP_INSTALL_TIME = "key_install1027";
    static constexpr std::string_view kAppsflyerPlatform = "appsflyer";
    // The play-time marks of OnAnalysisTimeTickForEvent, in minutes.
    static constexpr std::array<int32_t, 9> m_AnalysisLifeFocusMinsList = {1, 2, 3, 5, 10, 20, 30, 60, 120};
    // Real seconds from Init to the start events, and from the registration
    // to the first retention check.
    static constexpr float kStartEventsDelay = 15;
    static constexpr float kRetentionCheckDelay = 5;
    // The five-day start count's once-per-install mark; its counter has the
    // event's own id, so the mark needs a key of its own.
    static constexpr std::string_view kLoginCountInDayMarkSuffix = "_Reported";

    // The wall clocks of the statistics, in ticks: the local one and UTC.
    // Empty members take the system's (TimeHelper::Now, UTC now).
    struct Clock {
        std::function<int64_t()> localNow;
        std::function<int64_t()> utcNow;
    };
    static void SetClock(Clock clock);

    DataAnalysisMgr() = default;
    // Adapters are not copied with a scene.
    DataAnalysisMgr(const DataAnalysisMgr&) = delete;

    // Set-up. Init: panel logging, the install-day count, the start events
    // 15 s later, the focus handler; "Init[DataAnalysisMgr]".
    void Init();
    // Registers the adapters from SDKConfig::S (a second call starts from
    // none again), then checks the day-1 retention 5 s later.
    void InitSupplement();
    bool isAdapterInited() const { return m_IsAdapterInited; }
    size_t adapterCount() const { return m_Adapters.size(); }

    // The common properties: the caller's map itself, with "open_udid" added
    // when it lacks one; then every adapter's SetUserData gets it.
    void SetCommonData(std::shared_ptr<EventValueMap> data);
    const std::shared_ptr<EventValueMap>& dicCommonData() const { return m_DicCommonData; }

    // Fan-out to every adapter.
    std::string_view Platform() const override { return {}; }
    void OnApplicationQuit() override;
    void OnApplicationFocus() override;
    void SetUserData(const EventValueMap& data) override;
    void LevelBegin(std::string_view levelID) override;
    void LevelComplate(std::string_view levelID) override;
    void LevelFailed(std::string_view levelID, std::string_view reason) override;
    // Every adapter but the attribution one.
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label = {}) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventTextMap& parameters) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventValueMap& parameters) override;
    void CustomEventDurationStart(std::string_view eventID) override;
    void CustomEventDuration(std::string_view eventID, int64_t duration) override;
    void CustomEventMapValue(std::string_view key, std::string_view value) override;
    void CustomEventMapSend(std::string_view eventID) override;
    void Pay(double cash, double coin) override;
    void SetUserLevel(int32_t level) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;
    void CheckRemoteConfig() override;
    void AddIgnoreEvent(std::string_view adapterClassName, std::span<const std::string> eventIDs) override;
    void AddWhiteListEvent(std::string_view adapterClassName, std::span<const std::string> eventIDs) override;

    // Every adapter, the attribution one included.
    void CustomEventWithAppsflyer(std::string_view eventID, const Hostrun::Boxed& label = {});
    void CustomEventDicWithoutAppsflyer(std::string_view eventID, const EventTextMap& parameters);
    // Once per run per id and label (the two joined are the key).
    void CustomEventSingleton(std::string_view eventID, std::string_view label = {});
    // Once per install: nothing for an empty id.
    void CustomEventLifeCircleSingle(std::string_view eventID, std::string_view label = {});
    void CustomEventDicLifeCircleSingle(std::string_view eventID, const EventTextMap& parameters);
    // The label with the install day: the day alone for an empty label,
    // else "<label>_<day>"; with `max` the day is capped at 30.
    void CustomEventWithDate(std::string_view eventID, std::string_view label, bool max);
    // Once per install day, as CustomEventWithDate.
    void CustomEventDailySingle(std::string_view eventID, std::string_view label, bool max);
    void CustomEventDailySingleDic(std::string_view eventID, const EventTextMap& parameters);
    // "life_time_minute_<m>" once per install, for the marks only.
    void OnAnalysisTimeTickForEvent(int32_t minutes);
    // "w_key_behavior<n>" for n 1, 2 and 4 to 11; others are errors.
    void CustomEvent_KeyBehavior(int32_t keyIndex, const Hostrun::Boxed& label);

    // Not set up from an entry: both throw NotImplemented.
    int32_t GetPriorityScore() override;
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

    // Panel logging: the page view first on open, then by log type.
    void LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) override;
    void LogPanelClose(const std::string& panelName, PanelEventLogType eventType) override;

    // Statistics.
    void InitDataAnalysisEnv();
    // The day-1 retention check; the argument changes nothing.
    void CheckRetention(bool isPauseCheck);
    // Whole days from the install instant (local ticks) to the start of today.
    int32_t GetPassDay(int64_t installTicks) const;
    // The five-day start count, the seven-day mark, the daily start count and
    // the daily online time, in this order.
    void CustomEventExtension();
    int32_t installDays() const { return m_InstallDays; }
    const std::string& installDaysString() const { return m_InstallDaysString; }
    const std::string& installDaysStringMax() const { return m_InstallDaysStringMax; }

    // The standard events of the publisher's scheme.
    void TovariEvt_PageView(std::string_view pageId);
    void TovariEvt_Guide(int32_t guideId, std::string_view type);
    void TovariEvt_CheckIn(int32_t day, std::string_view scene);
    void TovariEvt_SignUp(std::string_view type, int32_t result, std::string_view description);
    void TovariEvt_CoinAquired(std::string_view type, double value, std::string_view source);
    void TovariEvt_CoinUsed(std::string_view type, double value);
    void TovariEvt_LevelUp(int32_t value, std::string_view source);
    void TovariEvt_ToolAcquire(std::string_view type, std::string_view value, std::string_view source);
    void TovariEvt_ToolUpdate(std::string_view type, std::string_view value);
    void TovariEvt_ToolUse(std::string_view type, std::string_view value);
    void TovariEvt_ToolSold(std::string_view type, std::string_view value);
    void TovariEvt_FinishGameMatch();
    void TovariEvt_StartPlay(std::string_view stageId);
    void TovariEvt_EndPlay(std::string_view stageId, TovariEvtDefine::GameResultType result, int32_t time);
    void TovariEvt_Task(int32_t taskId, TovariEvtDefine::GameResultType result, std::string_view des);
    void TovariEvt_ADRewardSceneShow(std::string_view scene);
    void TovariEvt_ADRewardRequest(std::string_view clickDesc);
    void TovariEvt_PageItemClick(std::string_view pageId, std::string_view description,
                                 TovariEvtDefine::PageClickType clickType, std::string_view target,
                                 std::string_view source);
    // Identifies the user first (UserIdentifier), then sends "w_log_in".
    void TovariEvt_UserLogin(std::string_view userId, std::string_view type, int32_t resultType,
                             std::string_view des);
    void TovariEvt_UserLogout(std::string_view userId);
    void TovariEvt_OpenShare();
    void TovariEvt_StartShare();
    // The value as invariant text.
    void TovariEvt_WithdrawSuccess(std::string_view withdrawId, double value);
    void TovariEvt_WithdrawFail(std::string_view withdrawId, std::string_view type, std::string_view desc);
    void TovariEvt_PurchaseRequest(std::string_view itemId, std::string_view orderId, std::string_view usdPrice);
    void TovariEvt_PurchaseSuccess(std::string_view itemId, std::string_view orderId, std::string_view usdPrice);
    void TovariEvt_PurchaseCancel(std::string_view itemId, std::string_view orderId, std::string_view usdPrice);
    void TovariEvt_PurchaseFailed(std::string_view itemId, std::string_view orderId, std::string_view usdPrice,
                                  std::string_view desc);
    void TovariEvt_FirstGetCoin();

    // Who identifies the user to the attribution and publisher SDKs at a
    // login; the adapters install it. Empty: nobody.
    using UserIdentifier = std::function<void(std::string_view userId)>;
    static void SetUserIdentifier(UserIdentifier identify) { s_UserIdentifier = std::move(identify); }

    void OnSingletonInit() override;

protected:
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    struct Registered {
        std::unique_ptr<ISDKAdapter> owner;
        IDataAnalysisAdapter* adapter;
    };

    // Calls `call` on every adapter (but the attribution one unless `all`).
    template <class F>
    void ForEach(bool all, F&& call);
    void RegisterAdapters();
    void RegisterAdapter(const SDKConfig& config, const SDKAdapterConfig& entry);
    // Once per install under `mark`; nothing when `mark` is empty.
    bool MarkOncePerInstall(std::string_view mark);
    const std::string& DayText(bool max) const;
    void SendStartEvents();
    void OnFocusChange(int32_t key, std::span<const Hostrun::Boxed> args);
    void Purchase(std::string_view eventID, std::string_view itemId, std::string_view orderId,
                  std::string_view usdPrice, const std::string* description);
    static int64_t LocalNow();
    static int64_t UtcNow();

    std::vector<Registered> m_Adapters;
    std::unordered_set<std::string> m_SingleEventMap;
    std::shared_ptr<EventValueMap> m_DicCommonData = std::make_shared<EventValueMap>();
    bool m_IsAdapterInited = false;
    bool m_FocusRegistered = false;
    int32_t m_InstallDays = 0;
    std::string m_InstallDaysString;
    std::string m_InstallDaysStringMax;

    static inline Clock s_Clock;
    static inline UserIdentifier s_UserIdentifier;
};

}  // namespace Ostra
