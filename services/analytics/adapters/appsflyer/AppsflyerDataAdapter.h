#pragma once
// The attribution adapter: the analytics hub's events for the install-
// attribution SDK. It sends only the events on its white list (revenue and
// milestone events) and every payment as "af_purchase"; the hub's plain
// CustomEvent never reaches it. Setting it up starts the SDK with the
// configured developer key and asks for the conversion data, which the SDK
// delivers to AppsFlyerInstance.
//
// What a caller must know: numbers in what it sends are invariant decimal
// texts ("0.5" whatever the locale). The key is handed to the SDK only,
// never logged. Main thread only.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class AppsflyerDataAdapter : public ISDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "appsflyer";

    std::string_view Platform() const override { return kPlatform; }
    int32_t GetPriorityScore() override { return 0; }
    // Starts the SDK; always true.
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventTextMap& parameters) override;
    void CustomValueEvent(std::string_view eventID, float value, std::string_view label,
                          const EventValueMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;
    void Pay(double cash, double coin) override;
    // Not supported: both throw NotImplemented.
    void AddIgnoreEvent(std::string_view adapterClassName,
                        std::span<const std::string> eventIDs) override;
    void AddWhiteListEvent(std::string_view adapterClassName,
                           std::span<const std::string> eventIDs) override;

    // The white list exists (after set-up) and holds the name exactly.
    bool IsWhiteEvt(std::string_view eventID) const;
    // Appends the names, duplicates included.
    void AddAfWhiteListEvent(std::span<const std::string> eventIDs);
    // The value event's revenue key: "af_revenue" for "w_ad_imp", else
    // "revenue".
    static std::string_view RevenueKey(std::string_view eventID);

  private:
    std::optional<std::vector<std::string>> m_LstAFWhiteList;
};

}  // namespace Ostra
