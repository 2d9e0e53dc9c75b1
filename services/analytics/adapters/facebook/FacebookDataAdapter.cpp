/*
 * Translates the hub's calls into app events and purchases for the app-events SDK. The custom
 * event methods check Ready() first and return without sending while the SDK is not initialised;
 * nothing is queued for later. Text values are boxed on the way, since the SDK takes one kind of
 * map, and the level methods share Level() for their common parameter.
 */
#include "services/analytics/adapters/facebook/FacebookDataAdapter.h"

#include "framework/core/app/DataAnalysisDefine.h"
#include "platform/sdks/AppEventsSdk.h"
#include "platform/text/Text.h"

namespace Ostra {

using Hostrun::AppEventsSdk;
using Hostrun::Boxed;

namespace {
bool Ready() {
    return AppEventsSdk::Get().IsInitialized();
}

EventValueMap Level(std::string_view levelID) {
    EventValueMap parameters;
    parameters[std::string(FacebookDataAdapter::kLevel)] = Boxed(levelID);
    return parameters;
}
}  // namespace

bool FacebookDataAdapter::InitWithConfig(const SDKConfig&, const SDKAdapterConfig&) {
    // The check keeps a repeated set-up from initialising the SDK again. True is returned without
    // waiting for the result, which is why Ready() is asked at each custom event.
    if (!AppEventsSdk::Get().IsInitialized()) AppEventsSdk::Get().Init();
    return true;
}

void FacebookDataAdapter::CustomEvent(std::string_view eventID, const Boxed& label) {
    if (!Ready()) return;
    EventValueMap parameters;
    if (!label.IsNull()) parameters[std::string(kDescription)] = label;
    AppEventsSdk::Get().LogAppEvent(eventID, 1, parameters);
}

void FacebookDataAdapter::CustomValueEvent(std::string_view eventID, float value,
                                           std::string_view label, const EventTextMap& parameters) {
    if (!Ready()) return;
    EventValueMap values;
    if (!label.empty()) values[std::string(kDescription)] = Boxed(label);
    // Runs after the label is placed, so a map entry under the same key overwrites it.
    for (const auto& [key, v] : parameters) values[key] = Boxed(v);
    AppEventsSdk::Get().LogAppEvent(eventID, value, values);
}

void FacebookDataAdapter::CustomValueEvent(std::string_view eventID, float value,
                                           std::string_view label,
                                           const EventValueMap& parameters) {
    if (!Ready()) return;
    EventValueMap values = parameters;
    // The map is copied first here, so the label goes in only where its key is still free; the
    // outcome matches the text overload.
    if (!label.empty() && values.find(std::string(kDescription)) == values.end())
        values[std::string(kDescription)] = Boxed(label);
    AppEventsSdk::Get().LogAppEvent(eventID, value, values);
}

void FacebookDataAdapter::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    if (!Ready()) return;
    EventValueMap values;
    for (const auto& [key, v] : parameters) values[key] = Boxed(v);
    AppEventsSdk::Get().LogAppEvent(eventID, 1, values);
}

void FacebookDataAdapter::CustomEventDic(std::string_view eventID,
                                         const EventValueMap& parameters) {
    // The value to sum is 1, so the sum over these events equals their number.
    if (Ready()) AppEventsSdk::Get().LogAppEvent(eventID, 1, parameters);
}

void FacebookDataAdapter::LevelBegin(std::string_view levelID) {
    AppEventsSdk::Get().LogAppEvent(DataAnalysisDefine::EVENTID_STARTLEVEL, 1, Level(levelID));
}

void FacebookDataAdapter::LevelComplate(std::string_view levelID) {
    AppEventsSdk::Get().LogAppEvent(DataAnalysisDefine::EVENTID_OVERLEVEL, 1, Level(levelID));
}

void FacebookDataAdapter::LevelFailed(std::string_view levelID, std::string_view reason) {
    EventValueMap parameters = Level(levelID);
    // The reason is added even when it is empty, unlike the labels above.
    parameters[std::string(kDescription)] = Boxed(reason);
    AppEventsSdk::Get().LogAppEvent(DataAnalysisDefine::EVENTID_DYING, 1, parameters);
}

void FacebookDataAdapter::Pay(double cash, double coin) {
    EventValueMap parameters;
    // The purchase carries the cash as its amount, narrowed to float, and the coins only as
    // descriptive text.
    parameters[std::string(kDescription)] = Boxed(Hostrun::Text::ToString(coin));
    AppEventsSdk::Get().LogPurchase(static_cast<float>(cash), "USD", parameters);
}

}  // namespace Ostra
