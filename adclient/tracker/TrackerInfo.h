#pragma once
// What a tracker event describes: the line item (per-line-item events) or
// the ad unit (per-ad-unit events), and the creative shown. Views over their
// clients: every getter reads through to the SDK's objects, so they are
// meant to be read while the event is handled. Where the SDK handed over no
// line item or ad unit, the derived getters answer "", Unknown and 0.
#include <memory>
#include <string>

#include "adclient/data/Data.h"

namespace CorvaneAdSdk::Common {

class ITrackerInfoClient {
  public:
    virtual ~ITrackerInfoClient() = default;
    virtual std::shared_ptr<Api::LineItem> GetLineItem() = 0;
    virtual std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() = 0;
};

class ITrackerAdUnitInfoClient {
  public:
    virtual ~ITrackerAdUnitInfoClient() = default;
    virtual std::shared_ptr<Api::AdUnit> GetAdUnit() = 0;
    virtual std::shared_ptr<Api::AdContentInfo> GetAdContentInfo() = 0;
};

}  // namespace CorvaneAdSdk::Common

namespace CorvaneAdSdk::Api {

class TrackerInfo {
  public:
    explicit TrackerInfo(std::shared_ptr<Common::ITrackerInfoClient> client);
    std::shared_ptr<LineItem> GetLineItem() const;
    std::shared_ptr<AdContentInfo> GetAdContentInfo() const;
    // Of the line item's ad unit.
    std::string GetAdUnitId() const;
    std::string GetAdUnitName() const;
    // Of the line item.
    AdType GetAdType() const;
    Network GetNetworkId() const;
    float GeteCPM() const;
    std::string GetNetworkAdUnitId() const;
    // "LineItem is [...], AdContentInfo is [...]".
    std::string ToString() const;

  private:
    std::shared_ptr<Common::ITrackerInfoClient> client_;
};

class TrackerAdUnitInfo {
  public:
    explicit TrackerAdUnitInfo(std::shared_ptr<Common::ITrackerAdUnitInfoClient> client);
    std::shared_ptr<AdUnit> GetAdUnit() const;
    std::shared_ptr<AdContentInfo> GetAdContentInfo() const;
    std::string GetAdUnitId() const;
    std::string GetAdUnitName() const;
    AdType GetAdType() const;
    // "AdUnit is null" without an ad unit, else "AdUnit is [...], AdContentInfo is [...]".
    std::string ToString() const;

  private:
    std::shared_ptr<Common::ITrackerAdUnitInfoClient> client_;
};

struct TrackerEventArgs {
    std::shared_ptr<TrackerInfo> trackerInfo;
};

struct TrackerAdUnitEventArgs {
    std::shared_ptr<TrackerAdUnitInfo> trackerAdUnitInfo;
};

}  // namespace CorvaneAdSdk::Api
