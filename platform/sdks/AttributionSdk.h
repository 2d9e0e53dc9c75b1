#pragma once
// The install-attribution SDK, as an in-process stand-in: its switches, its
// start, in-app events, the customer user id and additional data, Android
// receipt validation, its callback-text parser and its debug log.
//
// What a caller must know: the SDK calls back a scene object by its name, as
// the engine's messages do: the conversion callbacks go to the object named
// in RequestConversionData, the validation outcome to the object handed to
// ValidateAndSendInAppPurchase; the callbacks reach the first behaviour of
// that scenit that implements IAttributionCallbacks, on the thread that
// delivers them (the main thread, as the SDK's own delivery does). The
// developer key is kept for what the SDK needs, never written to the engine
// log. Safe from any thread; deliveries on the main thread only.
//
//   auto& sdk = AttributionSdk::Get();
//   sdk.Reset();
//   ... the program starts the SDK and asks for conversion data ...
//   sdk.DeliverConversionData(R"({"af_status":"Non-organic"})");
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

class Behaviour;

// What the SDK calls on its callback object.
class IAttributionCallbacks {
  public:
    virtual ~IAttributionCallbacks() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    virtual void onOpenStoreLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGenerated(const std::string& link) = 0;
    virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void didFinishValidateReceipt(const std::string& result) = 0;
    virtual void didFinishValidateReceiptWithError(const std::string& error) = 0;
};

class AttributionSdk {
  public:
    static AttributionSdk& Get();

    // The program's side -------------------------------------------------
    void SetDebug(bool on);
    void SetCollectImei(bool on);
    void SetCollectOaid(bool on);
    void SetCollectAndroidId(bool on);
    void SetMinTimeBetweenSessions(int32_t seconds);
    // `callbackObject`'s scenit is named as the object of later callbacks
    // that name none.
    void Init(std::string_view devKey, std::string_view appId, const Behaviour* callbackObject);
    // The scenit that gets the conversion callbacks, by name.
    void RequestConversionData(std::string_view objectName);
    void Start();
    // "SendEvent <name> {k=v,...}".
    void SendEvent(std::string_view eventName, const SdkTextMap& values);
    void SetCustomerUserId(std::string_view id);
    void SetAdditionalData(const SdkTextMap& data);
    // The outcome goes to `callbackObject`'s scenit by name; no additional
    // parameters is null.
    void ValidateAndSendInAppPurchase(std::string_view publicKey, std::string_view signature,
                                      std::string_view purchaseData, std::string_view price,
                                      std::string_view currency,
                                      const SdkTextMap* additionalParameters,
                                      const Behaviour* callbackObject);
    // A callback text (a JSON object) as a map of texts: strings as they
    // are, other values in their JSON text; nothing for any other text.
    static std::optional<SdkTextMap> ParseCallbackText(std::string_view text);
    // The SDK's own debug log: kept, not written to the engine log.
    void DebugLog(std::string_view tag, std::string_view text);

    // Scripting, for tests ------------------------------------------------
    void Reset();
    // Each calls the named callback on the object's behaviour; false when no
    // active scenit of that name has one.
    bool DeliverConversionData(const std::string& data);
    bool DeliverConversionFailure(const std::string& error);
    bool DeliverAppOpenAttribution(const std::string& data);
    bool DeliverStoreLink(const std::string& link);
    bool DeliverValidation(bool success, const std::string& text);

    // Records --------------------------------------------------------------
    // One line per call: "SetDebug true", "Init <appId> <callback object>",
    // "RequestConversionData AppsFlyerInstance", "Start", "SendEvent ...",
    // "SetCustomerUserId u1", "SetAdditionalData {...}",
    // "ValidateAndSendInAppPurchase <price> <currency> <object>". The key
    // appears in none of them.
    const SdkJournal& journal() const { return journal_; }
    std::string devKey() const;
    std::vector<std::string> debugLog() const;

  private:
    AttributionSdk() = default;
    // To the scenit named by the member, read under the lock.
    bool Deliver(std::string AttributionSdk::*object,
                 void (IAttributionCallbacks::*callback)(const std::string&),
                 const std::string& text);

    mutable std::mutex mutex_;
    std::string devKey_;
    std::string initObject_, conversionObject_, validationObject_;
    std::vector<std::string> debugLog_;
    SdkJournal journal_;
};

}  // namespace Hostrun
