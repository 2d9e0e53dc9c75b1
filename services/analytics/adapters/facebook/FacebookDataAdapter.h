#pragma once
// The social network's app-events adapter: the hub's events as app events
// with a value to sum (1 unless the event has its own) and parameters, the
// level progress under fixed event names, payments as purchases in US
// dollars. Setting it up starts the SDK's initialisation when it is not
// initialised yet.
//
// What a caller must know: until the SDK reports that it is initialised, the
// labelled and parameter events are dropped; the level events and payments
// go out at once. Where a label and a map both carry "fb_description", the
// map's wins. Numbers in texts are invariant. Main thread only.
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class FacebookDataAdapter : public ISDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "facebook";
    static constexpr std::string_view kDescription = "fb_description";
    static constexpr std::string_view kLevel = "fb_level";

    std::string_view Platform() const override { return kPlatform; }
    int32_t GetPriorityScore() override { return 0; }
    // Always true.
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventTextMap& parameters) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventValueMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;
    void LevelBegin(std::string_view levelID) override;
    void LevelComplate(std::string_view levelID) override;
    void LevelFailed(std::string_view levelID, std::string_view reason) override;
    void Pay(double cash, double coin) override;
};

}  // namespace Ostra
