/*
 * Builds the analytics adapters from the configuration and passes each event on to them through
 * one loop, ForEach, whose flag decides whether the attribution adapter takes part. The methods
 * for once-only, dated and panel events first test or write a mark, then end in one of the plain
 * fan-out calls. Marks for one run live in m_SingleEventMap, longer ones in StoredSettings. A mark
 * is written before the send and whether or not an adapter is there, so an event sent before
 * InitSupplement uses up its mark. The dated and daily methods also read the install-day fields,
 * so they need Init first.
 */
#include "services/analytics/analysis/DataAnalysisMgr.h"

#include "framework/core/app/DataAnalysisDefine.h"
#include "framework/core/log/Log.h"
#include "framework/core/time/Timer.h"
#include "framework/guide/engine/GuideAnalytics.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"
#include "services/analytics/account/AccountMgr.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::Boxed;
using Hostrun::StoredSettings;

namespace {

// A text label; an empty one is no label.
Boxed LabelOf(std::string_view label) { return label.empty() ? Boxed() : Boxed(label); }

// An empty label leaves the bare id, so the daily mark of an unlabelled event is the same stored
// key that CustomEventDailySingleDic uses for that id.
std::string Joined(std::string_view eventID, std::string_view label) {
    std::string key(eventID);
    key += label;
    return key;
}

}  // namespace

// The size is read again on each pass, so an adapter added during a call is reached too.
template <class F>
void DataAnalysisMgr::ForEach(bool all, F&& call) {
    // By index: an adapter's call may send more events meanwhile.
    for (size_t i = 0; i < m_Adapters.size(); ++i) {
        // The pointer is copied out of the element before the call. It aims at the adapter object,
        // which stays in place when the vector grows and moves its elements.
        IDataAnalysisAdapter* adapter = m_Adapters[i].adapter;
        if (all || adapter->Platform() != kAppsflyerPlatform) call(*adapter);
    }
}

void DataAnalysisMgr::OnSingletonInit() {
    // The installed function captures this, so OnDestroyed has to take it out again. Guide steps
    // go through CustomEvent and so do not reach the attribution adapter.
    GuideAnalytics::Install(GuideAnalytics::CustomEvent(
        [this](std::string_view eventName, const Boxed& label) { CustomEvent(eventName, label); }));
}

void DataAnalysisMgr::OnDestroyed() {
    GuideAnalytics::Install(nullptr);
    // The logger is cleared only while it is still this hub; one that was set later by someone
    // else stays.
    if (UIMgr* ui = UIMgr::Live(); ui && ui->panelEventLogger() == this) ui->panelEventLogger(nullptr);
    // The bound handler must name the same method and object as the registered one, and the flag
    // keeps a hub that never registered from unregistering.
    if (m_FocusRegistered)
        EventSystem::S().UnRegister(EngineEventID::OnApplicationFocusChange,
                                    OnEvent::Bind<&DataAnalysisMgr::OnFocusChange>(this));
    TMonoSingleton::OnDestroyed();
}

void DataAnalysisMgr::OnAppQuit() {
    // The application manager may have set the flag first; then the quit
    // was reported already.
    if (!MonoSingleton::isApplicationQuit()) OnApplicationQuit();
}

void DataAnalysisMgr::SetClock(Clock clock) { s_Clock = std::move(clock); }

// Set-up -------------------------------------------------------------------------------

void DataAnalysisMgr::Init() {
    if (UIMgr* ui = UIMgr::S()) ui->panelEventLogger(this);
    InitDataAnalysisEnv();
    Log::i("Init[DataAnalysisMgr]");
}

void DataAnalysisMgr::InitSupplement() {
    RegisterAdapters();
    // Set even when the section is disabled or every adapter failed: it tells that registration
    // has run, not that an adapter exists.
    m_IsAdapterInited = true;
    // The delayed call holds a handle instead of this, because the hub may be destroyed within the
    // delay; get() then gives null and the check is dropped.
    Hostrun::Handle<DataAnalysisMgr> self(this);
    Timer::S()->Post2Really(Run<int>([self](int) {
                                if (DataAnalysisMgr* hub = self.get()) hub->CheckRetention(false);
                            }),
                            kRetentionCheckDelay);
}

void DataAnalysisMgr::RegisterAdapters() {
    // Destroys the adapters of an earlier call, since the list owns them. When the section is
    // disabled the list stays empty and each fan-out call does nothing.
    m_Adapters.clear();
    const SDKConfig& config = *SDKConfig::S();
    const DataAnalysisConfig& section = config.dataAnalysisConfig;
    if (!section.isEnable) {
        Log::w("DataAnalysis System Is Not Enable.");
        return;
    }
    if (!m_DicCommonData) m_DicCommonData = std::make_shared<EventValueMap>();
    // Done before any adapter is created, so the common data has an "open_udid" entry while they
    // initialise. A value already there is kept.
    if (m_DicCommonData->find("open_udid") == m_DicCommonData->end()) (*m_DicCommonData)["open_udid"] = Boxed("not_set");
    // The registration order, not the declaration order.
    const SDKAdapterConfig* entries[] = {&section.thinkingDataConfig, &section.appsflyerConfig,
                                         &section.facebookConfig,     &section.talkingDataConfig,
                                         &section.rangersConfig,      &section.vorrinsdkConfig,
                                         &section.firebaseConfig};
    for (const SDKAdapterConfig* entry : entries)
        RegisterAdapter(config, *entry);
}

// An entry passes four gates: enabled, known to the registry, an analytics adapter, and
// initialised. Failing one only skips this entry, and the loop in RegisterAdapters goes on with
// the next.
void DataAnalysisMgr::RegisterAdapter(const SDKConfig& config, const SDKAdapterConfig& entry) {
    if (!entry.isEnable) return;
    const std::string className(entry.adapterClassName());
    std::unique_ptr<ISDKAdapter> made = SDKAdapterRegistry::Global().Create(className);
    if (!made) {
        Log::w("Not Support DataAnalysis:" + className);
        return;
    }
    // A cast across to the second interface of the same object. It comes before InitWithConfig so
    // that an object without that interface is never initialised.
    auto* adapter = dynamic_cast<IDataAnalysisAdapter*>(made.get());
    if (!adapter) {
        Log::e("DataAnalysis Adapter Create Failed:" + className);
        return;
    }
    if (!made->InitWithConfig(config, entry)) {
        Log::w("Failed Register DataAnalysisAdapter:" + className);
        return;
    }
    // Ownership moves into the list while the raw pointer keeps aiming at the same object, so both
    // members of the element must stay together.
    m_Adapters.push_back({std::move(made), adapter});
    Log::i("Success Register DataAnalysisAdapter:" + className);
}

void DataAnalysisMgr::SetCommonData(std::shared_ptr<EventValueMap> data) {
    // The map is shared with the caller, so the id added below shows up in the caller's map as
    // well. Null gives a fresh map, which keeps the dereferences below valid.
    m_DicCommonData = data ? std::move(data) : std::make_shared<EventValueMap>();
    // Only a missing key is filled. If the hub's own map is passed back in, the "not_set" from
    // RegisterAdapters counts as present and stays.
    if (m_DicCommonData->find("open_udid") == m_DicCommonData->end())
        (*m_DicCommonData)["open_udid"] = Boxed(AccountMgr::S().GetOpenUdid());
    // Reaches the adapters registered at this moment; those registered later do not get the data
    // from this call.
    SetUserData(*m_DicCommonData);
}

// Fan-out ------------------------------------------------------------------------------

void DataAnalysisMgr::OnApplicationQuit() {
    ForEach(true, [](IDataAnalysisAdapter& a) { a.OnApplicationQuit(); });
}
void DataAnalysisMgr::OnApplicationFocus() {
    ForEach(true, [](IDataAnalysisAdapter& a) { a.OnApplicationFocus(); });
}
void DataAnalysisMgr::SetUserData(const EventValueMap& data) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.SetUserData(data); });
}
void DataAnalysisMgr::LevelBegin(std::string_view levelID) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.LevelBegin(levelID); });
}
void DataAnalysisMgr::LevelComplate(std::string_view levelID) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.LevelComplate(levelID); });
}
void DataAnalysisMgr::LevelFailed(std::string_view levelID, std::string_view reason) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.LevelFailed(levelID, reason); });
}
void DataAnalysisMgr::CustomEvent(std::string_view eventID, const Boxed& label) {
    ForEach(false, [&](IDataAnalysisAdapter& a) { a.CustomEvent(eventID, label); });
}
void DataAnalysisMgr::CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                                       const EventTextMap& parameters) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomValueEvent(eventID, value, label, parameters); });
}
void DataAnalysisMgr::CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                                       const EventValueMap& parameters) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomValueEvent(eventID, value, label, parameters); });
}
// The hub keeps no start time; the id is handed on, and CustomEventDuration passes its duration on
// as given.
void DataAnalysisMgr::CustomEventDurationStart(std::string_view eventID) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventDurationStart(eventID); });
}
void DataAnalysisMgr::CustomEventDuration(std::string_view eventID, int64_t duration) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventDuration(eventID, duration); });
}
// Nothing is collected in the hub between this call and CustomEventMapSend; both are only passed
// on.
void DataAnalysisMgr::CustomEventMapValue(std::string_view key, std::string_view value) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventMapValue(key, value); });
}
void DataAnalysisMgr::CustomEventMapSend(std::string_view eventID) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventMapSend(eventID); });
}
void DataAnalysisMgr::Pay(double cash, double coin) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.Pay(cash, coin); });
}
void DataAnalysisMgr::SetUserLevel(int32_t level) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.SetUserLevel(level); });
}
void DataAnalysisMgr::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventDic(eventID, parameters); });
}
void DataAnalysisMgr::CustomEventDic(std::string_view eventID, const EventValueMap& parameters) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEventDic(eventID, parameters); });
}
void DataAnalysisMgr::CheckRemoteConfig() {
    ForEach(true, [](IDataAnalysisAdapter& a) { a.CheckRemoteConfig(); });
}
// The class name does not select the receiver here: each adapter gets the call together with the
// name.
void DataAnalysisMgr::AddIgnoreEvent(std::string_view adapterClassName, std::span<const std::string> eventIDs) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.AddIgnoreEvent(adapterClassName, eventIDs); });
}
void DataAnalysisMgr::AddWhiteListEvent(std::string_view adapterClassName, std::span<const std::string> eventIDs) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.AddWhiteListEvent(adapterClassName, eventIDs); });
}

// Events with a rule ---------------------------------------------------------------------

void DataAnalysisMgr::CustomEventWithAppsflyer(std::string_view eventID, const Boxed& label) {
    ForEach(true, [&](IDataAnalysisAdapter& a) { a.CustomEvent(eventID, label); });
}

void DataAnalysisMgr::CustomEventDicWithoutAppsflyer(std::string_view eventID, const EventTextMap& parameters) {
    ForEach(false, [&](IDataAnalysisAdapter& a) { a.CustomEventDic(eventID, parameters); });
}

void DataAnalysisMgr::CustomEventSingleton(std::string_view eventID, std::string_view label) {
    // insert reports false for a key already in the set. The key goes in before the send, so the
    // same event raised again during the send is dropped.
    if (!m_SingleEventMap.insert(Joined(eventID, label)).second) return;
    CustomEventWithAppsflyer(eventID, LabelOf(label));
}

bool DataAnalysisMgr::MarkOncePerInstall(std::string_view mark) {
    // An unset mark reads 0 and passes, is set to 1 and returns true; the next call reads 1 and
    // returns false.
    if (mark.empty() || StoredSettings::GetInt(mark, 0) > 0) return false;
    StoredSettings::SetInt(mark, 1);
    return true;
}

void DataAnalysisMgr::CustomEventLifeCircleSingle(std::string_view eventID, std::string_view label) {
    // The mark is the id alone, so a second call with the same id and another label sends nothing,
    // unlike CustomEventSingleton.
    if (MarkOncePerInstall(eventID)) CustomEventWithAppsflyer(eventID, LabelOf(label));
}

void DataAnalysisMgr::CustomEventDicLifeCircleSingle(std::string_view eventID, const EventTextMap& parameters) {
    // CustomEventDic includes the attribution adapter, so this event reaches it too.
    if (MarkOncePerInstall(eventID)) CustomEventDic(eventID, parameters);
}

const std::string& DataAnalysisMgr::DayText(bool max) const {
    return max ? m_InstallDaysStringMax : m_InstallDaysString;
}

void DataAnalysisMgr::CustomEventWithDate(std::string_view eventID, std::string_view label, bool max) {
    const std::string& day = DayText(max);
    // With label "shop" on day 45, the label is "shop_45", or "shop_30" with max. While the day
    // texts are still empty, an empty label sends no label at all.
    CustomEventWithAppsflyer(eventID, LabelOf(label.empty() ? day : Hostrun::Text::Format("{0}_{1}", label, day)));
}

void DataAnalysisMgr::CustomEventDailySingle(std::string_view eventID, std::string_view label, bool max) {
    const std::string key = Joined(eventID, label);
    // The default must be -1 because day 0 is a real count: an unset mark reads -1, differs from 0
    // and sends; the second call reads 0 and stops. On day 1 the stored 0 differs again and the
    // event goes out once more.
    if (StoredSettings::GetInt(key, -1) == m_InstallDays) return;
    StoredSettings::SetInt(key, m_InstallDays);
    StoredSettings::Save();
    CustomEventWithDate(eventID, label, max);
}

void DataAnalysisMgr::CustomEventDailySingleDic(std::string_view eventID, const EventTextMap& parameters) {
    // The key is the id without any label, and the parameters go out unchanged, with no day added.
    if (StoredSettings::GetInt(eventID, -1) == m_InstallDays) return;
    StoredSettings::SetInt(eventID, m_InstallDays);
    StoredSettings::Save();
    CustomEventDic(eventID, parameters);
}

void DataAnalysisMgr::OnAnalysisTimeTickForEvent(int32_t minutes) {
    // Only an exact match counts: 7 sends nothing, and a mark that the ticks jump over is not made
    // up later. The minute is part of the id, so each mark has its own once-per-install key.
    for (int32_t mark : m_AnalysisLifeFocusMinsList)
        if (mark == minutes) CustomEventLifeCircleSingle("life_time_minute_" + std::to_string(minutes));
}

void DataAnalysisMgr::CustomEvent_KeyBehavior(int32_t keyIndex, const Boxed& label) {
    if (keyIndex == 3) {
        Log::e("关键事件3不允许上报，已被后台占用");
        return;
    }
    // The index counts from 1 and the table from 0, so 4 reads element 3. The size is cast to a
    // signed type so that the comparison with the index stays signed.
    if (keyIndex < 1 || keyIndex > static_cast<int32_t>(DataAnalysisDefine::W_KEY_BEHAVIOR.size())) {
        Log::e("index错误，找不到对应的关键事件");
        return;
    }
    // Through the singleton, as the other services do.
    if (DataAnalysisMgr* hub = S())
        hub->CustomEvent(DataAnalysisDefine::W_KEY_BEHAVIOR[static_cast<size_t>(keyIndex - 1)], label);
}

int32_t DataAnalysisMgr::GetPriorityScore() { throw NotImplemented("DataAnalysisMgr::GetPriorityScore"); }

bool DataAnalysisMgr::InitWithConfig(const SDKConfig&, const SDKAdapterConfig&) {
    throw NotImplemented("DataAnalysisMgr::InitWithConfig");
}

// Panels ---------------------------------------------------------------------------------

namespace {

// Mix sends both forms: the first "Shop_open" of a run gives the single and the repeat event,
// later ones only the repeat event. The single form reaches the attribution adapter, the repeat
// form does not. For LifeCircleSingle the panel text becomes the event id itself, which gives each
// panel its own install mark.
void LogPanel(DataAnalysisMgr& hub, const std::string& label, PanelEventLogType type) {
    const bool single = type == PanelEventLogType::Single || type == PanelEventLogType::Mix;
    const bool repeat = type == PanelEventLogType::Repeat || type == PanelEventLogType::Mix;
    if (single) hub.CustomEventSingleton(DataAnalysisDefine::SINGLE_PANEL_EVENT, label);
    if (type == PanelEventLogType::LifeCircleSingle) hub.CustomEventLifeCircleSingle(label);
    if (repeat) hub.CustomEvent(DataAnalysisDefine::PANEL_EVENT, Boxed(label));
}

}  // namespace

void DataAnalysisMgr::LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) {
    // Sent for each log type, even one for which LogPanel sends nothing.
    TovariEvt_PageView(panelName);
    LogPanel(*this, panelName + "_open", eventType);
}

void DataAnalysisMgr::LogPanelClose(const std::string& panelName, PanelEventLogType eventType) {
    // The suffix keeps closing apart from opening, so each has its own once-only mark. Closing
    // sends no page view.
    LogPanel(*this, panelName + "_close", eventType);
}

}  // namespace Ostra
