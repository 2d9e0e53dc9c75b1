/*
 * Receives the attribution SDK's callbacks and turns them into a stored install status, SDK events
 * and analytics events. A conversion text is parsed, its af_status is normalised and stored if
 * none was there, then listeners are told and the delay since construction is reported. Failures
 * announce an unsuccessful fetch, and generated store links are opened only after passing a form
 * check.
 */
#include "services/analytics/adapters/appsflyer/AppsFlyerInstance.h"

#include <exception>

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/time/TimeHelper.h"
#include "platform/device/UrlOpener.h"
#include "platform/io/StoredSettings.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Ostra {

using Hostrun::AttributionSdk;
using Hostrun::Boxed;

namespace {

// Both stored and received statuses pass through here before being compared with lower-case words,
// so " Non-organic " matches "non-organic".
std::string Normalised(std::string_view text) {
    return Hostrun::Text::AsciiToLower(std::string(Hostrun::Text::Trim(text)));
}

std::string StoredAttribution() {
    return Normalised(Hostrun::StoredSettings::GetString(AppsFlyerInstance::kAttributionKey));
}

// Milliseconds from 1970 to the local ticks, rounded half to even.
int64_t LocalMilliseconds(int64_t ticks) {
    const int64_t since = ticks - Hostrun::kUnixEpochTicks;
    int64_t ms = since / Hostrun::kTicksPerMillisecond;
    int64_t rest = since % Hostrun::kTicksPerMillisecond;
    // C++ division cuts toward zero, so a time before 1970 leaves a negative rest. Shifting it
    // into the range from 0 up lets one rounding rule serve both sides.
    if (rest < 0) {
        rest += Hostrun::kTicksPerMillisecond;
        --ms;
    }
    const int64_t half = Hostrun::kTicksPerMillisecond / 2;
    // A tie goes to the even neighbour. At 10000 ticks a millisecond, 25000 stays at 2 while 35000
    // goes from 3 to 4.
    if (rest > half || (rest == half && ms % 2 != 0)) ++ms;
    return ms;
}

void SendFetched(bool success) {
    EventSystem::S().Send(SDKEventID::OnSDKConfFetched, {Boxed(success)});
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A Java package name of two or more segments: "com.tambro.game".
bool IsPackageName(std::string_view text) {
    size_t segments = 0;
    size_t start = 0;
    // Running while start equals the size lets an empty text or a trailing dot yield an empty
    // segment, which is refused. For com.tambro.game start goes 0, 4, 11, 16 and three segments
    // are counted.
    while (start <= text.size()) {
        const size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view segment = text.substr(start, dot - start);
        if (segment.empty() || !IsLetter(segment[0])) return false;
        for (char c : segment)
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        ++segments;
        start = dot + 1;
    }
    return segments >= 2;
}

bool HasBlankOrControl(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control characters.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

AppsFlyerInstance::AppsFlyerInstance()
    : m_AfAwakeTimeString(Hostrun::Text::ToString(LocalMilliseconds(TimeHelper::Now()))) {}

void AppsFlyerInstance::OnCreated() {
    if (Hostrun::Scenit* host = scenit()) host->KeepAcrossLoads();
}

bool AppsFlyerInstance::IsNonOrganicUser() {
    return StoredAttribution() == "non-organic";
}

bool AppsFlyerInstance::IsOpenableLink(std::string_view link) {
    if (link.empty() || HasBlankOrControl(link)) return false;
    if (Hostrun::UrlOpener::IsWebAddress(link)) return true;
    const std::string lower = Hostrun::Text::AsciiToLower(std::string(link));
    constexpr std::string_view kStorePage = "market://details?id=";
    if (!lower.starts_with(kStorePage)) return false;
    // The prefix was matched in lower case, but the id is cut from the link as given. ASCII
    // lowering keeps the length, so the offset fits both. Anything from the first & on is ignored.
    std::string_view id = link.substr(kStorePage.size());
    id = id.substr(0, id.find('&'));
    return IsPackageName(id);
}

void AppsFlyerInstance::onConversionDataSuccess(const std::string& conversionData) {
    AttributionSdk& sdk = AttributionSdk::Get();
    sdk.DebugLog("didReceiveConversionData", conversionData);
    const auto data = AttributionSdk::ParseCallbackText(conversionData);
    const std::string* status = nullptr;
    if (data)
        if (auto it = data->find("af_status"); it != data->end()) status = &it->second;
    if (!status) {
        SendFetched(false);
        return;
    }
    try {
        // Storing comes first because CheckReturnTime reads the stored status to choose its label.
        // Listeners get the success event before the general one.
        StoreAttribution(Normalised(*status));
        EventSystem::S().Send(SDKEventID::OnSDKConfSuccFetched);
        SendFetched(true);
        CheckReturnTime();
    } catch (const std::exception& e) {
        // The log entry carries the stack where it was caught.
        Log::e("AppsFlyerTrackerCallbacks:" + std::string(e.what()));
        SendFetched(false);
    }
}

void AppsFlyerInstance::StoreAttribution(const std::string& status) {
    const std::string stored = Hostrun::StoredSettings::GetString(kAttributionKey);
    DataAnalysisMgr* hub = DataAnalysisMgr::S();
    // The first status wins: a later, different one is logged and reported but never overwrites
    // it, and an equal one does nothing.
    if (stored.empty()) {
        Hostrun::StoredSettings::SetString(kAttributionKey, status);
        if (hub) hub->CustomEvent("AppsFlyerAttribute", Boxed(status));
    } else if (stored != status) {
        Log::e("AppsFlyerTrackerCallbacks SaveAttr:" + stored + "   CurrentAttr:" + status);
        if (hub) hub->CustomEvent("AppsFlyerTrackerExpection", Boxed(status));
    }
}

void AppsFlyerInstance::CheckReturnTime() {
    if (m_CheckedAfCallbackTime) return;
    m_CheckedAfCallbackTime = true;
    int64_t awakeMs = 0;
    Hostrun::Text::TryParseInt64(m_AfAwakeTimeString, awakeMs);
    const int64_t elapsed =
        TimeHelper::Now() - (Hostrun::kUnixEpochTicks + awakeMs * Hostrun::kTicksPerMillisecond);
    // Whole seconds, cut and not rounded: 2.9 seconds give nonOrganic_2. Any stored status other
    // than organic, even an empty one, takes the nonOrganic label.
    const auto seconds = static_cast<int32_t>(elapsed / Hostrun::kTicksPerSecond);
    const std::string label = Hostrun::Text::Format(
        StoredAttribution() == "organic" ? "organic_{0}" : "nonOrganic_{0}", seconds);
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S())
        hub->CustomEventLifeCircleSingle("c_appflyer_return_time", label);
}

void AppsFlyerInstance::onConversionDataFail(const std::string& error) {
    AttributionSdk::Get().DebugLog("didReceiveConversionDataWithError", error);
    SendFetched(false);
}

void AppsFlyerInstance::onAppOpenAttribution(const std::string& attributionData) {
    AttributionSdk::Get().DebugLog("onAppOpenAttribution", attributionData);
}

void AppsFlyerInstance::onAppOpenAttributionFailure(const std::string& error) {
    AttributionSdk::Get().DebugLog("onAppOpenAttributionFailure", error);
}

void AppsFlyerInstance::onOpenStoreLinkGenerated(const std::string& link) {
    if (IsOpenableLink(link))
        Hostrun::UrlOpener::Open(link);
    else
        Log::w("Store link not opened, not a web address or a store page: " + link);
}

}  // namespace Ostra
