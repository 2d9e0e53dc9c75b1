#pragma once
// The SDK-wide Android clients: the global one (initialisation and
// settings, on the SDK's default CorvaneAds object), the game configuration
// (static GameConfigUtil calls with the activity read when the client was
// made) and the screen utility (static ScreenUtil calls with the current
// activity). Each operation is one Java call on the caller's thread; nothing
// is checked or caught but an absent line-item filter, which makes no call.
#include "adclient/api/Clients.h"
#include "platform/java/Java.h"

namespace CorvaneAdSdk::Platforms::Android {

class CorvaneClient final : public Common::ICorvaneClient {
  public:
    // The one client of the process, made on first use.
    static std::shared_ptr<CorvaneClient> Instance();

    // Takes CorvaneAds.getDefault().
    CorvaneClient();
    void Init(std::string_view appId) override;
    void SetGdprConsent(bool consent) override;
    void SetLogEnable(bool enable) override;
    void SetTestMode(bool testMode) override;
    void SetTestServer(std::string_view testServer) override;
    void SetNetworkDebugMode(bool debugMode) override;
    void SetNetworkDebugMode(Api::Network network, bool debugMode) override;
    void SetNetworkTestMode(bool testMode) override;
    void SetNetworkTestMode(Api::Network network, bool testMode) override;
    // iOS only: nothing crosses.
    void SetiOSAppPauseOnBackground(bool) override {}
    void SetGlobalNetworkConfigs(
        const std::shared_ptr<Api::NetworkConfigs>& networkConfigs) override;
    void SetSegment(const std::shared_ptr<Api::Segment>& segment) override;
    void SetDownloadConfirmNetwork(Api::DownloadNetwork network) override;
    // A new filter proxy on every call with a filter.
    void SetLineItemFilter(const std::shared_ptr<Api::LineItemFilter>& filter) override;
    std::string GetUid() override;

  private:
    Hostrun::JavaObject mCorvane;
};

class CorvaneConfigUtilClient final : public Common::ICorvaneConfigUtilClient {
  public:
    CorvaneConfigUtilClient();
    std::string GetAppId() override;
    std::string GetAdUnitId(std::string_view name) override;
    std::string GetChannel() override;
    std::string GetString(std::string_view name) override;

  private:
    Hostrun::JavaClass playerClass;
    Hostrun::JavaObject activity;
    Hostrun::JavaClass gameConfigUtilClass;
};

class ScreenUtilClient final : public Common::IScreenUtilClient {
  public:
    static std::shared_ptr<ScreenUtilClient> Instance();

    ScreenUtilClient();
    bool IsPortrait() override;
    bool IsTablet() override;

  private:
    Hostrun::JavaClass screenUtilClass;
};

}  // namespace CorvaneAdSdk::Platforms::Android
