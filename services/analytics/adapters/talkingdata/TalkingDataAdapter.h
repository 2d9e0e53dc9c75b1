#pragma once
// The second analytics adapter: opens the SDK's session with the configured
// app id and the channel "GP", switches its crash reporting on, and forwards
// labelled events and events with parameters (under the fixed label
// "label"); every other hub operation is ignored. Main thread only.
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class TalkingDataAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "talkingData";
    static constexpr std::string_view kChannel = "GP";

    std::string_view Platform() const override { return kPlatform; }
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;

  protected:
    // True, also without an app id.
    bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;
};

}  // namespace Ostra
