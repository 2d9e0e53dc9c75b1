/*
 * Answers questions about a tracker event by walking from the client to the SDK's objects anew on
 * each call. Both classes keep only the client pointer, so two getters called in a row make
 * separate client calls and need not see the same object. TrackerInfo reaches the ad unit through
 * the line item, while TrackerAdUnitInfo asks its client for it directly.
 */
#include "adclient/tracker/TrackerInfo.h"

#include <stdexcept>

namespace CorvaneAdSdk::Api {

namespace {
// A null object prints as empty brackets, as in "AdContentInfo is []".
template <class T>
std::string Describe(const std::shared_ptr<T>& object) {
    return object ? object->ToString() : std::string();
}
}  // namespace

TrackerInfo::TrackerInfo(std::shared_ptr<Common::ITrackerInfoClient> client)
    : client_(std::move(client)) {
    // Checked once here because the getters dereference client_ untested. The member is tested,
    // not the parameter, which has been moved from and is null by now.
    if (!client_) throw std::invalid_argument("a tracker info needs its client");
}
std::shared_ptr<LineItem> TrackerInfo::GetLineItem() const {
    return client_->GetLineItem();
}
std::shared_ptr<AdContentInfo> TrackerInfo::GetAdContentInfo() const {
    return client_->GetAdContentInfo();
}

std::string TrackerInfo::GetAdUnitId() const {
    // The local keeps the line item alive while its ad unit is read; a null at either link ends in
    // the empty string.
    auto item = GetLineItem();
    auto unit = item ? item->GetAdUnit() : nullptr;
    return unit ? unit->GetId() : std::string();
}
std::string TrackerInfo::GetAdUnitName() const {
    auto item = GetLineItem();
    auto unit = item ? item->GetAdUnit() : nullptr;
    return unit ? unit->GetName() : std::string();
}
AdType TrackerInfo::GetAdType() const {
    auto item = GetLineItem();
    return item ? item->GetAdType() : AdType::Unknown;
}
Network TrackerInfo::GetNetworkId() const {
    auto item = GetLineItem();
    return item ? item->GetNetwork() : Network::Unknown;
}
float TrackerInfo::GeteCPM() const {
    auto item = GetLineItem();
    return item ? item->GetEcpm() : 0.f;
}
std::string TrackerInfo::GetNetworkAdUnitId() const {
    auto item = GetLineItem();
    return item ? item->GetNetworkAdUnitId() : std::string();
}
std::string TrackerInfo::ToString() const {
    return "LineItem is [" + Describe(GetLineItem()) + "], AdContentInfo is [" +
           Describe(GetAdContentInfo()) + "]";
}

TrackerAdUnitInfo::TrackerAdUnitInfo(std::shared_ptr<Common::ITrackerAdUnitInfoClient> client)
    : client_(std::move(client)) {
    if (!client_) throw std::invalid_argument("a tracker ad unit info needs its client");
}
std::shared_ptr<AdUnit> TrackerAdUnitInfo::GetAdUnit() const {
    return client_->GetAdUnit();
}
std::shared_ptr<AdContentInfo> TrackerAdUnitInfo::GetAdContentInfo() const {
    return client_->GetAdContentInfo();
}
std::string TrackerAdUnitInfo::GetAdUnitId() const {
    auto unit = GetAdUnit();
    return unit ? unit->GetId() : std::string();
}
std::string TrackerAdUnitInfo::GetAdUnitName() const {
    auto unit = GetAdUnit();
    return unit ? unit->GetName() : std::string();
}
AdType TrackerAdUnitInfo::GetAdType() const {
    auto unit = GetAdUnit();
    return unit ? unit->GetAdType() : AdType::Unknown;
}
std::string TrackerAdUnitInfo::ToString() const {
    auto unit = GetAdUnit();
    // Returns before the creative is asked for, so without an ad unit the content info goes
    // unmentioned, unlike in TrackerInfo::ToString, which prints both parts.
    if (!unit) return "AdUnit is null";
    return "AdUnit is [" + unit->ToString() + "], AdContentInfo is [" +
           Describe(GetAdContentInfo()) + "]";
}

}  // namespace CorvaneAdSdk::Api
