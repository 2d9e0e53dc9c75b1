#pragma once
// The attribution SDK's callback target, on the scene object
// "AppsFlyerInstance" (kept across scene loads), where the SDK delivers the
// conversion data by name. The first conversion data that carries
// "af_status" decides, once per install, whether the install is organic:
// the stored setting "AppsFlyerAttr" (lower case, trimmed), which the mobile
// backend reads before its segment event. Every conversion answer is told on
// the bus: OnSDKConfSuccFetched (2000023) and OnSDKConfFetched (2000024)
// with true, or OnSDKConfFetched with false.
//
// What a caller must know: the SDK calls on the main thread. A generated
// store link is opened only when it is a web address (http, https) or a
// store page "market://details?id=<package name>"; anything else is logged
// and left. Main thread only.
#include <string>
#include <string_view>

#include "framework/core/app/MonoSingleton.h"
#include "platform/sdks/AttributionSdk.h"

namespace Ostra {

class AppsFlyerInstance : public TMonoSingleton<AppsFlyerInstance>,
                          public Hostrun::IAttributionCallbacks {
  public:
    static constexpr std::string_view kObjectName = "AppsFlyerInstance";
    static constexpr TMonoSingletonAttribute kSingletonAttribute{kObjectName};
    static constexpr std::string_view kAttributionKey = "AppsFlyerAttr";

    AppsFlyerInstance();

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    void onOpenStoreLinkGenerated(const std::string& link) override;
    void onInviteLinkGenerated(const std::string&) override {}
    void onInviteLinkGeneratedFailure(const std::string&) override {}
    // The validation outcome goes nowhere yet.
    void didFinishValidateReceipt(const std::string&) override {}
    void didFinishValidateReceiptWithError(const std::string&) override {}

    // The stored attribution reads "non-organic".
    static bool IsNonOrganicUser();
    // Milliseconds from 1970 to the local time of creation, as digits.
    const std::string& afAwakeTimeString() const { return m_AfAwakeTimeString; }
    // A web address or a store page of a package, as opening allows.
    static bool IsOpenableLink(std::string_view link);

  protected:
    void OnCreated() override;

  private:
    void StoreAttribution(const std::string& status);
    void CheckReturnTime();

    std::string m_AfAwakeTimeString = "0";
    bool m_CheckedAfCallbackTime = false;
};

}  // namespace Ostra
