/*
 * Turns the hub's event calls into text maps and hands them to the attribution SDK's SendEvent.
 * InitWithConfig fills the white list, then configures and starts the SDK. The custom event
 * methods first ask IsWhiteEvt and drop a name that is not on the list, so without a list they
 * send nothing; Pay goes out without that check. The conversion data requested during set-up comes
 * back to AppsFlyerInstance, not to this adapter.
 */
#include "services/analytics/adapters/appsflyer/AppsflyerDataAdapter.h"

#include <algorithm>

#include "framework/core/app/DataAnalysisDefine.h"
#include "platform/device/Device.h"
#include "platform/sdks/AttributionSdk.h"
#include "platform/text/Text.h"
#include "services/analytics/adapters/appsflyer/AppsFlyerInstance.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::AttributionSdk;
using D = DataAnalysisDefine;

bool AppsflyerDataAdapter::InitWithConfig(const SDKConfig& /*config*/,
                                          const SDKAdapterConfig& adapterConfig) {
    // An entry of another type gives null here, and Init then receives an empty key.
    const auto* entry = dynamic_cast<const AppsflyerConfig*>(&adapterConfig);
    AttributionSdk& sdk = AttributionSdk::Get();
    if (adapterConfig.isDebugMode) sdk.SetDebug(true);
    // The assignment replaces the whole list, so names added through AddAfWhiteListEvent before
    // set-up are lost. Add them afterwards.
    m_LstAFWhiteList = std::vector<std::string>{
        std::string(D::AdLTV_OneDay_Top10Percent),
        std::string(D::AdLTV_OneDay_Top20Percent),
        std::string(D::AdLTV_OneDay_Top30Percent),
        std::string(D::AdLTV_OneDay_Top40Percent),
        std::string(D::AdLTV_OneDay_Top50Percent),
        std::string(D::FirstDay_LevelEvents_ThirtyPercent),
        std::string(D::FirstDay_LevelEvents_FortyPercent),
        std::string(D::FirstDay_LevelEvents_ThirtyFivePercent),
        std::string(D::FirstDay_RewardVideo_ThirtyPercent),
        std::string(D::FirstDay_RewardVideo_FortyPercent),
        std::string(D::FirstDay_RewardVideo_ThirtyFivePercent),
        std::string(D::FirstDay_withdraw_success),
        std::string(D::Daily_withdraw_success),
        std::string(D::W_AD_IMP),
        std::string(D::af_purchase),
        std::string(D::af_app_opened),
        std::string(D::Total_Ads_Revenue_001),
        "day1_retention",
    };
    sdk.SetCollectImei(true);
    sdk.SetCollectOaid(true);
    sdk.SetCollectAndroidId(true);
    sdk.SetMinTimeBetweenSessions(2);
    // Asking for the singleton here makes sure the scene object exists before the next call names
    // it as the receiver of the conversion data.
    sdk.Init(entry ? entry->appKey : std::string(), Hostrun::Device::applicationIdentifier(),
             AppsFlyerInstance::S());
    sdk.RequestConversionData(AppsFlyerInstance::kObjectName);
    sdk.Start();
    return true;
}

bool AppsflyerDataAdapter::IsWhiteEvt(std::string_view eventID) const {
    // Without a list the first operand ends the test, so the optional is not dereferenced. The
    // search compares whole names, case included.
    return m_LstAFWhiteList && std::find(m_LstAFWhiteList->begin(), m_LstAFWhiteList->end(),
                                         eventID) != m_LstAFWhiteList->end();
}

void AppsflyerDataAdapter::AddAfWhiteListEvent(std::span<const std::string> eventIDs) {
    // Before set-up there is no list yet, so an empty one is made for the insertion.
    if (!m_LstAFWhiteList) m_LstAFWhiteList.emplace();
    m_LstAFWhiteList->insert(m_LstAFWhiteList->end(), eventIDs.begin(), eventIDs.end());
}

std::string_view AppsflyerDataAdapter::RevenueKey(std::string_view eventID) {
    return eventID == D::W_AD_IMP ? "af_revenue" : "revenue";
}

void AppsflyerDataAdapter::CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) {
    if (!IsWhiteEvt(eventID)) return;
    EventTextMap values;
    // A null label adds no entry, but the event is still sent, with an empty map.
    if (!label.IsNull()) values["description"] = label.ToString();
    AttributionSdk::Get().SendEvent(eventID, values);
}

void AppsflyerDataAdapter::CustomValueEvent(std::string_view eventID, float value,
                                            std::string_view label,
                                            const EventTextMap& parameters) {
    if (!IsWhiteEvt(eventID)) return;
    // The caller's entries win over the ones added here.
    EventTextMap values = parameters;
    // The key depends on the event, and only that key is checked. With value 0.5 and a caller's
    // revenue=7 on "af_purchase", 7 is sent and 0.5 is dropped.
    const std::string key(RevenueKey(eventID));
    if (values.find(key) == values.end()) values[key] = Hostrun::Text::ToString(value);
    if (!label.empty() && values.find("description") == values.end())
        values["description"] = std::string(label);
    AttributionSdk::Get().SendEvent(eventID, values);
}

void AppsflyerDataAdapter::CustomValueEvent(std::string_view eventID, float value,
                                            std::string_view label,
                                            const EventValueMap& parameters) {
    if (!IsWhiteEvt(eventID)) return;
    EventTextMap values;
    values[std::string(RevenueKey(eventID))] = Hostrun::Text::ToString(value);
    if (!label.empty()) values["description"] = std::string(label);
    // Written last, so the caller's entries replace the ones above: value 0.5 with a map holding
    // revenue 2.5 sends revenue=2.5.
    for (const auto& [key, v] : parameters) values[key] = v.ToString();
    AttributionSdk::Get().SendEvent(eventID, values);
}

void AppsflyerDataAdapter::CustomEventDic(std::string_view eventID,
                                          const EventTextMap& parameters) {
    if (IsWhiteEvt(eventID)) AttributionSdk::Get().SendEvent(eventID, parameters);
}

void AppsflyerDataAdapter::CustomEventDic(std::string_view eventID,
                                          const EventValueMap& parameters) {
    if (!IsWhiteEvt(eventID)) return;
    EventTextMap values;
    for (const auto& [key, v] : parameters) values[key] = v.ToString();
    AttributionSdk::Get().SendEvent(eventID, values);
}

void AppsflyerDataAdapter::Pay(double cash, double coin) {
    EventTextMap values;
    // Pay uses "af_revenue" for the same event name that gets "revenue" from CustomValueEvent.
    // Pay(1.99, 100) sends af_revenue=1.99 and af_content_id=100.
    values["af_revenue"] = Hostrun::Text::ToString(cash);
    values["af_content_id"] = Hostrun::Text::ToString(coin);
    values["af_currency"] = "USD";
    AttributionSdk::Get().SendEvent(D::af_purchase, values);
}

void AppsflyerDataAdapter::AddIgnoreEvent(std::string_view, std::span<const std::string>) {
    throw NotImplemented("AppsflyerDataAdapter::AddIgnoreEvent");
}

void AppsflyerDataAdapter::AddWhiteListEvent(std::string_view, std::span<const std::string>) {
    throw NotImplemented("AppsflyerDataAdapter::AddWhiteListEvent");
}

}  // namespace Ostra
