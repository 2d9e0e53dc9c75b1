#pragma once
// The product analytics adapter: the first adapter the hub registers. Every
// event goes out with the hub's common data merged into its properties (the
// event's own entries win); the hub's common data is also the user's
// properties. Setting it up starts the SDK on the scene object
// "ThinkingAnalyticsAPI" (kept across scene loads), with all its automatic
// events, reports "new_device" with the device id at every start, hands the
// two identities to the attribution SDK and keeps the first and the last
// start time as user properties.
//
// What a caller must know: an entry without an app id is refused, so no
// product analytics event goes out in that run. Main thread only.
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class ThinkingDataAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "thinkingdata";
    static constexpr std::string_view kApiObjectName = "ThinkingAnalyticsAPI";
    // Application start, end, crash and installation.
    static constexpr int32_t kAutoTrackEvents = 51;

    std::string_view Platform() const override { return kPlatform; }
    // "label" = the label itself, or "empty" without one.
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;
    void SetUserData(const EventValueMap& data) override;
    void CustomEventDurationStart(std::string_view eventID) override;
    // The SDK adds the time since the start; `duration` is not used.
    void CustomEventDuration(std::string_view eventID, int64_t duration) override;

  protected:
    bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;
};

}  // namespace Ostra
