/*
 * Forwards social requests to one platform adapter and keeps the shared records around them. Init
 * picks the adapter, starts the play clock and listens for focus changes; Reset undoes this. Play
 * time is a stored total plus the seconds since m_StartRunningSecond, and each focus change moves
 * that start so no stretch is counted twice. The rate prompt compares this total with a stored
 * mark, where a negative mark means never again. Share and store calls also send analytics events
 * when an analytics hub exists.
 */
#include "services/platform/social/SocialMgr.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/math/RandomHelper.h"
#include "framework/core/parse/Helper.h"
#include "framework/core/time/Timer.h"
#include "framework/data/i18n/I18Mgr.h"
#include "platform/device/Device.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/config/SDKConfig.h"
#include "services/platform/social/SocialAdapters.h"
#include "services/platform/social/TDSocialAdapter.h"

namespace Ostra {

using Hostrun::StoredSettings;

namespace {
// What the social adapters are set up with: no entry of their own.
const SDKAdapterConfig& NoEntry() {
    static const SDKAdapterConfig entry = [] {
        SDKAdapterConfig e;
        e.priority = 0;
        return e;
    }();
    return entry;
}

// Whether the set-up succeeded changes nothing: the adapter serves anyway.
template <class Adapter>
std::unique_ptr<ISocialAdapter> SetUp() {
    // Kept as the concrete type until after the set-up, because InitWithConfig is not part of
    // ISocialAdapter.
    auto adapter = std::make_unique<Adapter>();
    adapter->InitWithConfig(*SDKConfig::S(), NoEntry());
    return adapter;
}
}  // namespace

int64_t SocialMgr::Now() {
    // A clock set through SetClock replaces the system time everywhere in this class, so play time
    // can be driven by hand.
    return s_Clock ? s_Clock() : Helper::GetCurrentTimeSecond();
}

void SocialMgr::Init() {
    switch (Hostrun::Device::platform()) {
        case Hostrun::RuntimePlatform::Android:
            m_Adapter = SetUp<AndroidSocialAdapter>();
            break;
        case Hostrun::RuntimePlatform::IPhonePlayer:
            m_Adapter = SetUp<IOSSocialAdapter>();
            break;
        default:
            m_Adapter = SetUp<DefauleSocialAdapter>();
            break;
    }
    m_StartRunningSecond = Now();
    // Init may run again: the adapter and the start time are replaced, but the listener is
    // registered only once, so one focus change is not handled twice.
    if (!m_FocusRegistered)
        m_FocusRegistered =
            EventSystem::S().Register(EngineEventID::OnApplicationFocusChange,
                                      OnEvent::Bind<&SocialMgr::OnApplicationFocusChange>(this));
    Log::i("Init[SocialMgr]");
}

void SocialMgr::Reset() {
    m_Adapter.reset();
    // The binding must name the same method and object as in Init for the event system to match
    // it.
    if (m_FocusRegistered)
        EventSystem::S().UnRegister(EngineEventID::OnApplicationFocusChange,
                                    OnEvent::Bind<&SocialMgr::OnApplicationFocusChange>(this));
    m_FocusRegistered = false;
    m_StartRunningSecond = 0;
}

bool SocialMgr::supportShare2Social() const {
    // Without an adapter the answer is false.
    return m_Adapter && m_Adapter->supportShare2Social();
}

void SocialMgr::ShowLeaderboardUI() {
    if (m_Adapter) m_Adapter->ShowLeaderboardUI();
}
void SocialMgr::ReportScore(std::string_view leaderboard, int64_t score) {
    if (m_Adapter) m_Adapter->ReportScore(leaderboard, score);
}
void SocialMgr::ShowAchievmentsUI() {
    if (m_Adapter) m_Adapter->ShowAchievmentsUI();
}
void SocialMgr::ReportAchievementsUI(std::string_view achievementID, double progress) {
    if (m_Adapter) m_Adapter->ReportAchievementsUI(achievementID, progress);
}
void SocialMgr::RecommandApp(std::string_view AppId) {
    if (m_Adapter) m_Adapter->RecommandApp(AppId);
}
std::string SocialMgr::GetMarketDetailPageURL() {
    return m_Adapter ? m_Adapter->GetMarketDetailPageURL() : "";
}
void SocialMgr::NotificationMessage(std::string_view title, std::string_view message,
                                    int64_t newDate) {
    if (m_Adapter) m_Adapter->NotificationMessage(title, message, newDate);
}
void SocialMgr::CleanNotification() {
    if (m_Adapter) m_Adapter->CleanNotification();
}

// Runs after each text share: raises the stored counter, so 4 becomes 5, then tells listeners, who
// therefore read the new count. Image shares do not pass here and leave the counter alone.
void SocialMgr::CountTextShare() {
    StoredSettings::SetInt(SHARE_TIME_RECORD_KEY, GetShareTime() + 1);
    EventSystem::S().Send(EngineEventID::OnShare2Social);
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->CustomEventWithAppsflyer("Share2Social");
}

void SocialMgr::ShareTextWithURL(std::string_view title, std::string_view msg,
                                 std::string_view url) {
    if (m_Adapter) m_Adapter->ShareTextWithURL(title, msg, url);
    CountTextShare();
}

void SocialMgr::ShareTextWithURLByPackage(std::string_view title, std::string_view msg,
                                          std::string_view url, std::string_view package) {
    if (m_Adapter) m_Adapter->ShareTextWithURLByPackage(title, msg, url, package);
    CountTextShare();
}

void SocialMgr::ShareImage(std::string_view title, std::string_view path) {
    if (m_Adapter) m_Adapter->ShareImage(title, path);
    // The delayed callback captures nothing, so it does not depend on this manager or its adapter
    // still being there when it fires.
    Timer::S()->Post2Really(
        Run<int>([](int) { EventSystem::S().Send(SDKEventID::OnShareImageFinish); }),
        kImageShareFinishSeconds);
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->CustomEventWithAppsflyer("Share2Social");
}

void SocialMgr::OpenMarketRatePage() {
    if (m_Adapter) m_Adapter->OpenMarketRatePage();
    // Recorded whichever adapter is in use, since none of them reports whether the page was
    // opened.
    RecordShowRatePanel();
}

void SocialMgr::OpenMarketDownloadPage(std::string_view identifyer) {
    if (m_Adapter) m_Adapter->OpenMarketDownloadPage(identifyer);
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S())
        hub->CustomEventWithAppsflyer("CrossExt", Hostrun::Boxed(identifyer));
}

int32_t SocialMgr::GetShareTime() const {
    return StoredSettings::GetInt(SHARE_TIME_RECORD_KEY, 0);
}

float SocialMgr::GetGameTotalPlayingTime() const {
    // With 300 seconds stored, a start at 1000 and the clock at 1100, the total is 400.
    return StoredSettings::GetFloat(APP_RUNTIME_RECORD_KEY, 0) +
           static_cast<float>(Now() - m_StartRunningSecond);
}

void SocialMgr::OnApplicationFocusChange(int32_t, std::span<const Hostrun::Boxed> args) {
    // An event without arguments, or whose first one is not a bool, counts as losing focus, so
    // play time is saved rather than lost.
    const bool focused = !args.empty() && args[0].As<bool>(false);
    if (!focused) {
        // The total must be stored before the start moves: it is computed from the old start.
        // Moving the start right after keeps a second focus loss from adding the same seconds
        // again.
        StoredSettings::SetFloat(APP_RUNTIME_RECORD_KEY, GetGameTotalPlayingTime());
        m_StartRunningSecond = Now();
        StoredSettings::Save();
    } else {
        // The time away is not play.
        m_StartRunningSecond = Now();
    }
}

bool SocialMgr::NeedShowRatePanel() const {
    // A fresh install has no mark and reads 1. The comparison is strict: at 1201 seconds the
    // difference is exactly 1200 and no prompt is due, at 1202 it is.
    const float record = StoredSettings::GetFloat(RATE_RECORD_KEY, 1.0f);
    if (record < 0) return false;
    return GetGameTotalPlayingTime() - record > kRatePromptSeconds;
}

void SocialMgr::RecordOpenRatePanel() {
    // The mark is the play total at this moment, not a clock time, so time spent away does not
    // bring the next prompt closer.
    StoredSettings::SetFloat(RATE_RECORD_KEY, GetGameTotalPlayingTime());
    StoredSettings::Save();
}

void SocialMgr::RecordShowRatePanel() {
    // Play totals do not go below zero in normal use, so -1 is free to mean that the prompt is
    // finished.
    StoredSettings::SetFloat(RATE_RECORD_KEY, -1);
    StoredSettings::Save();
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->CustomEvent("OpenMarketRatePage");
}

std::optional<std::string> SocialMgr::GetRandomLanguageConfig(std::string_view prefix) const {
    const std::string language = I18Mgr::S().langugePrefix().value_or("");
    // With prefix "Tip" and language "EN", the row "TipEN_Count" is tried first. If its param1 is
    // "3" and the draw gives 2, the text comes from "TipEN_2". With no language known, the bare
    // prefix is used from the start.
    std::string base = std::string(prefix) + language;
    const TDSocialAdapter* count = TDSocialAdapterTable::GetData(base + "_Count");
    if (!count) {
        // The base changes along with the count row, so the number drawn and the row it selects
        // belong to the same set of texts.
        base = std::string(prefix);
        count = TDSocialAdapterTable::GetData(base + "_Count");
    }
    if (!count) {
        Log::e("Not Find RandomLanguageConfig:" + std::string(prefix));
        return std::nullopt;
    }
    const int32_t n = Helper::String2Int(count->param1());
    const int32_t i = RandomHelper::Range(0, n);
    const TDSocialAdapter* row =
        TDSocialAdapterTable::GetData(base + "_" + Hostrun::Text::ToString(i));
    // Reached when the count row promises a variant that the table does not hold.
    if (!row) {
        Log::e("Invalid Count Config For RandomLanguageConfig:" + std::string(prefix));
        return std::nullopt;
    }
    return row->param1();
}

int32_t SocialMgr::GetPriorityScore() {
    throw NotImplemented("SocialMgr::GetPriorityScore");
}

// Set-up goes through Init, which needs no configuration entry.
bool SocialMgr::InitWithConfig(const SDKConfig&, const SDKAdapterConfig&) {
    throw NotImplemented("SocialMgr::InitWithConfig");
}

}  // namespace Ostra
