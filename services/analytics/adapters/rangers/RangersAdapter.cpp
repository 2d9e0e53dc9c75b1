/*
 * Passes the hub's events to the single client held by RangersClientMgr, which DoAdapterInit must
 * first have given an app id and channel. Text maps are boxed into value maps, because the client
 * accepts only those.
 */
#include "services/analytics/adapters/rangers/RangersAdapter.h"

#include "adclient/api/CorvaneAds.h"
#include "services/analytics/adapters/rangers/RangersClient.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::Boxed;

bool RangersAdapter::DoAdapterInit(const SDKConfig&, const SDKAdapterConfig& adapterConfig) {
    const auto* entry = dynamic_cast<const RangersConfig*>(&adapterConfig);
    // An entry of another type is refused like one without an app id, before the client is even
    // created.
    if (!entry || entry->appId.empty()) return false;
    const std::string channel = entry->channel.empty()
                                    ? CorvaneAdSdk::Api::CorvaneConfigUtil::GetChannel()
                                    : entry->channel;
    RangersClientMgr::S().GetInstance().InitConf(entry->appId, channel);
    return true;
}

void RangersAdapter::CustomEvent(std::string_view eventID, const Boxed& label) {
    EventValueMap parameters;
    // The event always carries one parameter: "label" when there is one, otherwise the text "null"
    // under the key "null".
    if (label.IsNull())
        parameters["null"] = Boxed("null");
    else
        parameters["label"] = label;
    RangersClientMgr::S().GetInstance().SendEvent(eventID, &parameters);
}

void RangersAdapter::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    EventValueMap values;
    for (const auto& [key, v] : parameters) values[key] = Boxed(v);
    RangersClientMgr::S().GetInstance().SendEvent(eventID, &values);
}

void RangersAdapter::CustomEventDic(std::string_view eventID, const EventValueMap& parameters) {
    RangersClientMgr::S().GetInstance().SendEvent(eventID, &parameters);
}

}  // namespace Ostra
