#pragma once
// The app log adapter: labelled events and events with parameters for the
// app log SDK, through the run's client (RangersClientMgr). Setting it up
// hands the SDK the app id and the channel: the entry's, else the ad network
// client's distribution channel.
//
// What a caller must know: an entry without an app id is refused; an event
// without a label carries {"null": "null"}. Main thread only.
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class RangersAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "rangers";

    std::string_view Platform() const override { return kPlatform; }
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;

  protected:
    bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;
};

}  // namespace Ostra
