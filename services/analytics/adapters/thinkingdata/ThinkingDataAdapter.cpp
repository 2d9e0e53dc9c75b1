/*
 * Events with a label or parameters start from a copy of the hub's common data, which their own
 * entries overwrite, and then go to ProductAnalyticsSdk. The duration pair passes on only the
 * event id and leaves the timing to the SDK. DoAdapterInit must start the SDK first, since the
 * ids, the first event and the user properties all go through it.
 */
#include "services/analytics/adapters/thinkingdata/ThinkingDataAdapter.h"

#include "framework/core/time/TimeHelper.h"
#include "platform/scene/Scenit.h"
#include "platform/sdks/AttributionSdk.h"
#include "platform/sdks/ProductAnalyticsSdk.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::Boxed;
using Hostrun::ProductAnalyticsSdk;

namespace {

// Replaces or appends; never a default value first, which GCC 12 at -O2
// takes for a read of the variant before it is set.
void Put(EventValueMap& map, const std::string& key, Boxed value) {
    if (auto it = map.find(key); it != map.end())
        it->second = std::move(value);
    else
        map.emplace(key, std::move(value));
}

// The hub's common data as taken at this call, then the event's entries.
template <class Map>
EventValueMap WithCommonData(const Map* entries) {
    // No hub, no data and an empty map all leave this null, and the properties then start empty.
    const EventValueMap* common = nullptr;
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S())
        if (const auto& data = hub->dicCommonData(); data && !data->empty()) common = data.get();
    // Copied, so that the event's own entries never get into the hub's shared map.
    EventValueMap properties = common ? EventValueMap(*common) : EventValueMap();
    if (entries)
        for (const auto& [key, value] : *entries) Put(properties, key, Boxed(value));
    return properties;
}

}  // namespace

bool ThinkingDataAdapter::DoAdapterInit(const SDKConfig& /*config*/,
                                        const SDKAdapterConfig& adapterConfig) {
    const auto* entry = dynamic_cast<const ThinkingDataConfig*>(&adapterConfig);
    // Refused before the scene object is made, so there is nothing to undo.
    if (!entry || entry->appId.empty()) return false;
    Hostrun::Scenit* api = Hostrun::Scenit::Create(kApiObjectName);
    api->AddBehaviour<Hostrun::ProductAnalyticsApi>();
    api->KeepAcrossLoads();

    ProductAnalyticsSdk& sdk = ProductAnalyticsSdk::Get();
    sdk.Start(entry->appId, entry->serverUrl);
    sdk.EnableAutoTrack(kAutoTrackEvents);
    // Read once and used twice: as the value of the "new_device" event and as the account id
    // handed to the attribution SDK.
    const std::string deviceId = sdk.GetDeviceId();
    sdk.Track("new_device", EventValueMap{{"#first_check_id", Boxed(deviceId)}});
    EventTextMap identities;
    identities["ta_distinct_id"] = sdk.GetDistinctId();
    identities["ta_account_id"] = deviceId;
    Hostrun::AttributionSdk::Get().SetAdditionalData(identities);
    // One time value serves both properties, so at a user's first start the two are equal; later
    // starts move only the last one.
    const Boxed now = Boxed::Of(Hostrun::AnalyticsDate{TimeHelper::Now()});
    sdk.UserSetOnce(EventValueMap{{"first_game_start_time", now}});
    sdk.UserSet(EventValueMap{{"last_game_start_time", now}});
    return true;
}

void ThinkingDataAdapter::CustomEvent(std::string_view eventID, const Boxed& label) {
    // The map type is spelled out because it cannot be deduced from nullptr.
    EventValueMap properties = WithCommonData<EventValueMap>(nullptr);
    // Put after the common data, so the event's label replaces a common entry named "label".
    Put(properties, "label", label.IsNull() ? Boxed("empty") : label);
    ProductAnalyticsSdk::Get().Track(eventID, properties);
}

void ThinkingDataAdapter::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    ProductAnalyticsSdk::Get().Track(eventID, WithCommonData(&parameters));
}

void ThinkingDataAdapter::CustomEventDic(std::string_view eventID,
                                         const EventValueMap& parameters) {
    ProductAnalyticsSdk::Get().Track(eventID, WithCommonData(&parameters));
}

void ThinkingDataAdapter::SetUserData(const EventValueMap& data) {
    ProductAnalyticsSdk::Get().UserSet(data);
}

void ThinkingDataAdapter::CustomEventDurationStart(std::string_view eventID) {
    // Has to come before CustomEventDuration with the same event id, as the SDK measures from here
    // to that Track.
    ProductAnalyticsSdk::Get().TimeEvent(eventID);
}

void ThinkingDataAdapter::CustomEventDuration(std::string_view eventID, int64_t /*duration*/) {
    ProductAnalyticsSdk::Get().Track(eventID);
}

}  // namespace Ostra
