/*
 * The analytics SDK's Java classes are driven over the bridge here. The factory picks the Android
 * client on Android and the dummy elsewhere. The Android client looks up the manager class and its
 * instance once, in its constructor; Init works on the instance, while the later operations are
 * static calls on the class. All of those but the two list setters pass the application object
 * that Init stores, so Init has to come first. Without the class, the later operations make no
 * Java call.
 */
#include "services/analytics/adapters/vorrin/VorrinSDKClient.h"

#include "platform/device/Device.h"
#include "services/analytics/config/SDKConfig.h"

namespace VorrinSDK {

using Hostrun::JavaClass;
using Hostrun::JavaException;
using Hostrun::JavaObject;

JavaObject VorrinSDKUtils::DictToMap(const Ostra::EventTextMap* map) {
    // A null map becomes a null Java object, while an empty map becomes an empty HashMap.
    if (!map) return JavaObject();
    JavaObject out = JavaObject::New("java.util.HashMap");
    // Java's put returns the key's former value, so the call names an object result and discards
    // it.
    for (const auto& [key, value] : *map) (void)out.Call<JavaObject>("put", key, value);
    return out;
}

std::string VorrinSDKUtils::Joined(std::span<const std::string> evtNames) {
    std::string out;
    for (size_t i = 0; i < evtNames.size(); ++i) {
        // The comma goes before each name but the first: "a" and "b" give "a,b", one name has no
        // comma, and an empty list gives an empty text.
        if (i > 0) out += ',';
        out += evtNames[i];
    }
    return out;
}

VorrinSDKAndroidClient::VorrinSDKAndroidClient() {
    try {
        // Throws when the Java class is not found; the class pointer and the instance then both
        // stay empty, which the other methods test for.
        mVorrinMgrClass = std::make_shared<JavaClass>(VorrinSDKUtils::VorrinMgrClassName);
    } catch (const JavaException&) {
        return;  // no SDK: every operation does nothing
    }
    mVorrinMgrInstance = mVorrinMgrClass->CallStatic<JavaObject>("getInstance");
}

void VorrinSDKAndroidClient::Init(const Ostra::VorrinSDKConfig& config) {
    // Fetched before the instance is checked, because WithContext tests only the class and would
    // pass this object on even without an instance.
    mContext = Hostrun::CurrentJavaActivity().Call<JavaObject>("getApplication");
    if (!mVorrinMgrInstance) return;
    // Each switch returns the object on which the next call is made. "init" comes last, so the
    // debug mode and the four disabled integrations are set before the SDK starts.
    JavaObject b = mVorrinMgrInstance.Call<JavaObject>("enableDebugMode", config.isDebugMode);
    b = b.Call<JavaObject>("enableAppsFlyer", false);
    b = b.Call<JavaObject>("enableUmeng", false);
    b = b.Call<JavaObject>("enableFacebook", false);
    b = b.Call<JavaObject>("enableFireBase", false);
    b.Call("init", mContext);
}

template <class... A>
void VorrinSDKAndroidClient::WithContext(std::string_view method, const A&... args) {
    // The application goes ahead of the other arguments, which keep their order: key "k" and value
    // "v" become setUserProperty(mContext, "k", "v").
    if (mVorrinMgrClass) mVorrinMgrClass->CallStatic(method, mContext, args...);
}

void VorrinSDKAndroidClient::SetWhitelist(std::span<const std::string> evtNames) {
    // The names travel as one comma-joined text, without the application object.
    if (mVorrinMgrClass)
        mVorrinMgrClass->CallStatic("setWhitelist", VorrinSDKUtils::Joined(evtNames));
}

void VorrinSDKAndroidClient::SetBlacklist(std::span<const std::string> evtNames) {
    if (mVorrinMgrClass)
        mVorrinMgrClass->CallStatic("setBlacklist", VorrinSDKUtils::Joined(evtNames));
}

void VorrinSDKAndroidClient::SetUserProperty(std::string_view key, std::string_view value) {
    WithContext("setUserProperty", key, value);
}
void VorrinSDKAndroidClient::SetUserAppId(std::string_view userAppId) {
    WithContext("setUserAppId", userAppId);
}
void VorrinSDKAndroidClient::ReportSignUpSuccess(std::string_view type) {
    WithContext("reportSignUpSuccess", type);
}
void VorrinSDKAndroidClient::ReportSignUpFailed(std::string_view type,
                                                std::string_view description) {
    WithContext("reportSignUpFailed", type, description);
}
void VorrinSDKAndroidClient::ReportLogInSuccess(std::string_view type) {
    WithContext("reportLogInSuccess", type);
}
void VorrinSDKAndroidClient::ReportLogInFailed(std::string_view type,
                                               std::string_view description) {
    WithContext("reportLogInFailed", type, description);
}
void VorrinSDKAndroidClient::ReportLogOutSuccess(std::string_view /*context*/) {
    // The caller's text is not forwarded; the Java method gets the application object alone.
    WithContext("reportLogOutSuccess");
}
void VorrinSDKAndroidClient::ReportLogOutFailed(std::string_view description) {
    WithContext("reportLogOutFailed", description);
}
void VorrinSDKAndroidClient::ReportUserADReward(std::string_view itemId, std::string_view itemType,
                                                std::string_view description,
                                                std::string_view value) {
    WithContext("reportUserADReward", itemId, itemType, description, value);
}
void VorrinSDKAndroidClient::ReportCustomEvent(std::string_view eventName,
                                               const Ostra::EventTextMap* eventValues) {
    // WithContext checks the class too, but its arguments are evaluated first; this check avoids
    // building a Java map when there is no class to call.
    if (mVorrinMgrClass)
        WithContext("reportCustomEvent", eventName, VorrinSDKUtils::DictToMap(eventValues));
}
void VorrinSDKAndroidClient::SetEventProperty(std::string_view key, std::string_view value) {
    WithContext("setEventProperty", key, value);
}
void VorrinSDKAndroidClient::RemoveEventProperty(std::string_view key) {
    WithContext("removeEventProperty", key);
}

std::unique_ptr<IVorrinSDKClient> VorrinSDKClientFactory::GetVorrinSDKClient() {
    // Decided at run time on each call, and each call makes a new client that the caller owns.
    if (Hostrun::Device::platform() == Hostrun::RuntimePlatform::Android)
        return std::make_unique<VorrinSDKAndroidClient>();
    return std::make_unique<VorrinSDKDummyClient>();
}

}  // namespace VorrinSDK
