#pragma once
// The publisher's analytics SDK in the hub: the adapter only starts the SDK
// when the hub registers it and forwards none of the hub's events; the
// singleton facade VorrinSDKMgr is what the rest of the system calls (the
// user login sets the user's app id through it).
//
// What a caller must know: the facade's operations do nothing before Init
// (the adapter's registration). Main thread only.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "services/analytics/adapters/vorrin/VorrinSDKClient.h"
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class VorrinSDKAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "vorrin";

    std::string_view Platform() const override { return kPlatform; }
    // The ignore list exists (after set-up) and holds the name.
    bool IsIgnoreEvt(std::string_view eventID) const;

  protected:
    // Starts the SDK through VorrinSDKMgr; always true.
    bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

  private:
    std::optional<std::vector<std::string>> m_LstVorrinIgnore;
};

class VorrinSDKMgr : public TSingleton<VorrinSDKMgr> {
  public:
    // A new client, started with the entry.
    void Init(const VorrinSDKConfig& config);
    bool inited() const { return m_Client != nullptr; }

    void SetWhitelist(std::span<const std::string> evtNames);
    void SetBlacklist(std::span<const std::string> evtNames);
    void SetUserProperty(std::string_view key, std::string_view value);
    void SetUserAppId(std::string_view userAppId);
    void ReportSignUpSuccess(std::string_view type);
    void ReportSignUpFailed(std::string_view type, std::string_view description);
    void ReportLogInSuccess(std::string_view type);
    void ReportLogInFailed(std::string_view type, std::string_view description);
    void ReportLogOutSuccess(std::string_view context);
    void ReportLogOutFailed(std::string_view description);
    void ReportUserADReward(std::string_view itemId, std::string_view itemType,
                            std::string_view description, std::string_view value);
    void ReportCustomEvent(std::string_view eventName, const EventTextMap* eventValues);
    void SetEventProperty(std::string_view key, std::string_view value);
    void RemoveEventProperty(std::string_view key);

    // Forgets the client (tests).
    void Reset() { m_Client.reset(); }

  private:
    std::unique_ptr<VorrinSDK::VorrinSDKClient> m_Client;
};

}  // namespace Ostra
