/*
 * Hub calls end here in calls on SecondAnalyticsSdk::Get(). Set-up opens the session before
 * switching crash reporting on, and both parameter forms reach the same OnEvent call, the text
 * form after its values are boxed.
 */
#include "services/analytics/adapters/talkingdata/TalkingDataAdapter.h"

#include "platform/sdks/SecondAnalyticsSdk.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::SecondAnalyticsSdk;

bool TalkingDataAdapter::DoAdapterInit(const SDKConfig&, const SDKAdapterConfig& adapterConfig) {
    // An entry of another type gives a null pointer here; the session then opens with an empty app
    // id.
    const auto* entry = dynamic_cast<const TalkingDataConfig*>(&adapterConfig);
    SecondAnalyticsSdk::Get().SessionStarted(entry ? entry->appId : std::string(), kChannel);
    SecondAnalyticsSdk::Get().SetExceptionReportEnabled(true);
    return true;
}

void TalkingDataAdapter::CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) {
    if (label.IsNull())
        SecondAnalyticsSdk::Get().OnEvent(eventID);
    else
        SecondAnalyticsSdk::Get().OnEvent(eventID, label.ToString());
}

void TalkingDataAdapter::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    // OnEvent is given an EventValueMap, so each text is boxed under its unchanged key.
    EventValueMap values;
    for (const auto& [key, v] : parameters) values[key] = Hostrun::Boxed(v);
    SecondAnalyticsSdk::Get().OnEvent(eventID, "label", values);
}

void TalkingDataAdapter::CustomEventDic(std::string_view eventID, const EventValueMap& parameters) {
    SecondAnalyticsSdk::Get().OnEvent(eventID, "label", parameters);
}

}  // namespace Ostra
