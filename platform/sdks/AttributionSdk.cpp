/*
 * Writes the SDK's calls as text lines into a journal and plays the SDK's answers back to the
 * program on request. Init, RequestConversionData and ValidateAndSendInAppPurchase each remember
 * the name of an object; the Deliver functions look that name up in the current world and call the
 * matching callback there. A delivery therefore reaches nobody until the call that names its
 * receiver has been made. The mutex guards the remembered fields and the debug log.
 */
#include "platform/sdks/AttributionSdk.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/text/Text.h"

namespace Hostrun {

namespace {
// Gives an empty name for a null behaviour or one without a scenit, which Deliver later treats as
// having no receiver.
std::string NameOf(const Behaviour* behaviour) {
    return behaviour && behaviour->scenit() ? behaviour->scenit()->name() : std::string();
}
std::string Flag(bool on) {
    return on ? "true" : "false";
}
}  // namespace

AttributionSdk& AttributionSdk::Get() {
    static AttributionSdk sdk;
    return sdk;
}

void AttributionSdk::SetDebug(bool on) {
    journal_.Record("SetDebug " + Flag(on));
}
void AttributionSdk::SetCollectImei(bool on) {
    journal_.Record("SetCollectImei " + Flag(on));
}
void AttributionSdk::SetCollectOaid(bool on) {
    journal_.Record("SetCollectOaid " + Flag(on));
}
void AttributionSdk::SetCollectAndroidId(bool on) {
    journal_.Record("SetCollectAndroidId " + Flag(on));
}
void AttributionSdk::SetMinTimeBetweenSessions(int32_t seconds) {
    journal_.Record("SetMinTimeBetweenSessions " + Text::ToString(seconds));
}

void AttributionSdk::Init(std::string_view devKey, std::string_view appId,
                          const Behaviour* callbackObject) {
    // Only the name is kept, not the pointer, so the behaviour may be destroyed before an answer
    // is delivered.
    const std::string object = NameOf(callbackObject);
    {
        std::lock_guard lock(mutex_);
        // Kept for devKey() but left out of the journal line, which holds just the app id and the
        // object name.
        devKey_ = devKey;
        initObject_ = object;
    }
    journal_.Record("Init " + std::string(appId) + " " + object);
}

void AttributionSdk::RequestConversionData(std::string_view objectName) {
    {
        std::lock_guard lock(mutex_);
        // Separate from the object given to Init, so conversion answers can go to a different
        // receiver than app-open ones.
        conversionObject_ = objectName;
    }
    journal_.Record("RequestConversionData " + std::string(objectName));
}

void AttributionSdk::Start() {
    journal_.Record("Start");
}

void AttributionSdk::SendEvent(std::string_view eventName, const SdkTextMap& values) {
    journal_.Record("SendEvent " + std::string(eventName) + " " + MapText(values));
}

void AttributionSdk::SetCustomerUserId(std::string_view id) {
    journal_.Record("SetCustomerUserId " + std::string(id));
}

void AttributionSdk::SetAdditionalData(const SdkTextMap& data) {
    journal_.Record("SetAdditionalData " + MapText(data));
}

// The first three arguments are neither kept nor recorded. With price "4.99", currency "USD", no
// map and an object "Shop" the line reads "ValidateAndSendInAppPurchase 4.99 USD null Shop";
// "null" marks a missing map as opposed to an empty one.
void AttributionSdk::ValidateAndSendInAppPurchase(std::string_view /*publicKey*/,
                                                  std::string_view /*signature*/,
                                                  std::string_view /*purchaseData*/,
                                                  std::string_view price, std::string_view currency,
                                                  const SdkTextMap* additionalParameters,
                                                  const Behaviour* callbackObject) {
    const std::string object = NameOf(callbackObject);
    {
        std::lock_guard lock(mutex_);
        validationObject_ = object;
    }
    journal_.Record("ValidateAndSendInAppPurchase " + std::string(price) + " " +
                    std::string(currency) + " " +
                    (additionalParameters ? MapText(*additionalParameters) : std::string("null")) +
                    " " + object);
}

std::optional<SdkTextMap> AttributionSdk::ParseCallbackText(std::string_view text) {
    // The last argument turns exceptions off, so malformed text yields a discarded value, which is
    // tested next. Valid JSON that is not an object, such as an array, is refused too.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SdkTextMap out;
    // Strings are taken without their quotes, other values as their JSON text:
    // {"a":"x","b":1,"c":null} gives a = "x", b = "1", c = "null".
    for (const auto& [key, value] : j.items())
        out[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return out;
}

void AttributionSdk::DebugLog(std::string_view tag, std::string_view text) {
    std::lock_guard lock(mutex_);
    debugLog_.push_back(std::string(tag) + ": " + std::string(text));
}

void AttributionSdk::Reset() {
    std::lock_guard lock(mutex_);
    devKey_.clear();
    initObject_.clear();
    conversionObject_.clear();
    validationObject_.clear();
    debugLog_.clear();
    journal_.Clear();
}

// Shared by the Deliver functions, which choose the remembered name and the callback through
// member pointers. Returns true only if a callback was called; with no world, no name, no matching
// scenit or no receiver on it, it returns false.
bool AttributionSdk::Deliver(std::string AttributionSdk::*object,
                             void (IAttributionCallbacks::*callback)(const std::string&),
                             const std::string& text) {
    std::string name;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the lock is released before the callback runs; a callback may call this
        // class again, which would otherwise meet a mutex its own thread holds.
        name = this->*object;
    }
    World* world = World::Current();
    // Find sees active scenits only, so a receiver that is inactive at this moment gets nothing.
    Scenit* host = world && !name.empty() ? world->Find(name) : nullptr;
    auto* target = host ? host->GetBehaviour<IAttributionCallbacks>() : nullptr;
    if (!target) return false;
    (target->*callback)(text);
    return true;
}

bool AttributionSdk::DeliverConversionData(const std::string& data) {
    return Deliver(&AttributionSdk::conversionObject_,
                   &IAttributionCallbacks::onConversionDataSuccess, data);
}

bool AttributionSdk::DeliverConversionFailure(const std::string& error) {
    return Deliver(&AttributionSdk::conversionObject_, &IAttributionCallbacks::onConversionDataFail,
                   error);
}

bool AttributionSdk::DeliverAppOpenAttribution(const std::string& data) {
    return Deliver(&AttributionSdk::initObject_, &IAttributionCallbacks::onAppOpenAttribution,
                   data);
}

bool AttributionSdk::DeliverStoreLink(const std::string& link) {
    return Deliver(&AttributionSdk::initObject_, &IAttributionCallbacks::onOpenStoreLinkGenerated,
                   link);
}

// Both outcomes go to the object of the latest validation call, since a newer call overwrites the
// name.
bool AttributionSdk::DeliverValidation(bool success, const std::string& text) {
    return Deliver(&AttributionSdk::validationObject_,
                   success ? &IAttributionCallbacks::didFinishValidateReceipt
                           : &IAttributionCallbacks::didFinishValidateReceiptWithError,
                   text);
}

std::string AttributionSdk::devKey() const {
    std::lock_guard lock(mutex_);
    return devKey_;
}

// Returns a copy made under the lock, so later entries do not change what the caller holds.
std::vector<std::string> AttributionSdk::debugLog() const {
    std::lock_guard lock(mutex_);
    return debugLog_;
}

}  // namespace Hostrun
