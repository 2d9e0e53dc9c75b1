#pragma once
// The interface of every analytics adapter: what the hub hands each service.
// An operation a service does not support stays the empty one here. Labels
// are none, a text or a boxed EventValueMap; parameter maps are lent for the
// call only (an adapter that keeps one copies it). Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/scene/Boxed.h"
#include "services/analytics/analysis/EventMaps.h"

namespace Ostra {

class IDataAnalysisAdapter {
public:
    virtual ~IDataAnalysisAdapter() = default;

    // The service key: "thinkingdata", "appsflyer", "facebook", ...
    virtual std::string_view Platform() const = 0;
    virtual void OnApplicationQuit() {}
    // The application got the focus back.
    virtual void OnApplicationFocus() {}
    // The user properties: the hub's common data itself.
    virtual void SetUserData(const EventValueMap& /*data*/) {}
    virtual void LevelBegin(std::string_view /*levelID*/) {}
    virtual void LevelComplate(std::string_view /*levelID*/) {}
    virtual void LevelFailed(std::string_view /*levelID*/, std::string_view /*reason*/) {}
    virtual void CustomEvent(std::string_view /*eventID*/, const Hostrun::Boxed& /*label*/) {}
    virtual void CustomValueEvent(std::string_view /*eventID*/, float /*value*/, std::string_view /*label*/,
                                  const EventTextMap& /*parameters*/) {}
    virtual void CustomValueEvent(std::string_view /*eventID*/, float /*value*/, std::string_view /*label*/,
                                  const EventValueMap& /*parameters*/) {}
    virtual void CustomEventDurationStart(std::string_view /*eventID*/) {}
    virtual void CustomEventDuration(std::string_view /*eventID*/, int64_t /*duration*/) {}
    virtual void CustomEventMapValue(std::string_view /*key*/, std::string_view /*value*/) {}
    virtual void CustomEventMapSend(std::string_view /*eventID*/) {}
    virtual void Pay(double /*cash*/, double /*coin*/) {}
    virtual void SetUserLevel(int32_t /*level*/) {}
    virtual void CustomEventDic(std::string_view /*eventID*/, const EventTextMap& /*parameters*/) {}
    virtual void CustomEventDic(std::string_view /*eventID*/, const EventValueMap& /*parameters*/) {}
    virtual void CheckRemoteConfig() {}
    // Events the adapter of that class is not to send, or may send.
    virtual void AddIgnoreEvent(std::string_view /*adapterClassName*/, std::span<const std::string> /*eventIDs*/) {}
    virtual void AddWhiteListEvent(std::string_view /*adapterClassName*/,
                                   std::span<const std::string> /*eventIDs*/) {}
};

}  // namespace Ostra
