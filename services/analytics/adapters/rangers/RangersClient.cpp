/*
 * Drives the Android app log SDK through Java calls. The constructor looks up the SDK's class and
 * the activity, InitConf builds the configuration and starts the SDK, and mInited then opens the
 * other methods. Until that point events and user ids are dropped and the AB getters return the
 * caller's default. RangersClientMgr picks the client by platform and keeps it for later calls.
 */
#include "services/analytics/adapters/rangers/RangersClient.h"

#include "framework/core/log/Log.h"
#include "platform/device/Device.h"

namespace Ostra {

using Hostrun::JavaClass;
using Hostrun::JavaException;
using Hostrun::JavaObject;

RangersAndroidClient::RangersAndroidClient() {
    try {
        // If the class cannot be found, this throws and the optional stays empty, so InitConf
        // returns at once and mInited remains false.
        mRangersLogClass.emplace(kAppLogClass);
        mContext = Hostrun::CurrentJavaActivity();
        mApplication = mContext.Call<JavaObject>("getApplication");
    } catch (const JavaException& e) {
        Log::e("RangersAndroidClient: the app log SDK is not available: " + std::string(e.what()));
    }
}

void RangersAndroidClient::InitConf(std::string_view appId, std::string_view channel) {
    if (!mRangersLogClass) return;
    try {
        mRangersInitConf = JavaObject::New(kInitConfigClass, appId, channel);
    } catch (const JavaException& e) {
        Log::e("RangersAndroidClient: no app log configuration: " + std::string(e.what()));
        return;
    }
    if (!mRangersInitConf) return;
    // The setters return a configuration object, and the result is kept for the next step.
    mRangersInitConf = mRangersInitConf.Call<JavaObject>("setUriConfig", int32_t{1});
    // The picker is built from the configuration and then set on it, so the configuration must
    // exist first.
    JavaObject picker = JavaObject::New(kPickerClass, mApplication, mRangersInitConf);
    mRangersInitConf = mRangersInitConf.Call<JavaObject>("setPicker", picker);
    mRangersInitConf.Call("setAbEnable", true);
    mRangersInitConf = mRangersInitConf.Call<JavaObject>("setEnablePlay", true);
    mRangersInitConf = mRangersInitConf.Call<JavaObject>("setAutoStart", true);
    mRangersLogClass->CallStatic("init", mContext, mRangersInitConf);
    // Set last, so an early return above leaves the client closed.
    mInited = true;
}

void RangersAndroidClient::SetUserId(std::string_view uuid) {
    if (mInited) mRangersLogClass->CallStatic("setUserUniqueID", uuid);
}

void RangersAndroidClient::SendEvent(std::string_view label, const EventValueMap* dictParams) {
    if (!mInited) return;
    // A null pointer sends the bare event; an empty map still sends an empty JSON object.
    if (!dictParams) {
        mRangersLogClass->CallStatic("onEventV3", label);
        return;
    }
    JavaObject json = JavaObject::New("org.json.JSONObject");
    for (const auto& [key, value] : *dictParams) {
        // Whole numbers stay numbers, and floats are widened because JSONObject stores doubles.
        // Any other value goes in as its text.
        if (const auto* i = value.TryGet<int32_t>())
            json = json.Call<JavaObject>("put", key, *i);
        else if (const auto* f = value.TryGet<float>())
            json = json.Call<JavaObject>("put", key, static_cast<double>(*f));
        else
            json = json.Call<JavaObject>("put", key, value.ToString());
    }
    mRangersLogClass->CallStatic("onEventV3", label, json);
}

int32_t RangersAndroidClient::GetABIntValue(std::string_view key, int32_t defaultVal) {
    // Before initialisation the default comes back without a Java call.
    return mInited ? mRangersLogClass->CallStatic<int32_t>("getAbConfig", key, defaultVal)
                   : defaultVal;
}

std::string RangersAndroidClient::GetABStringValue(std::string_view key,
                                                   std::string_view defaultVal) {
    return mInited ? mRangersLogClass->CallStatic<std::string>("getAbConfig", key, defaultVal)
                   : std::string(defaultVal);
}

bool RangersAndroidClient::GetABBoolValue(std::string_view key, bool defaultVal) {
    return mInited ? mRangersLogClass->CallStatic<bool>("getAbConfig", key, defaultVal)
                   : defaultVal;
}

std::optional<std::string> RangersAndroidClient::GetABVersion() {
    if (!mInited) return std::nullopt;
    return mRangersLogClass->CallStatic<std::string>("getAbSdkVersion");
}

IRangersClient& RangersClientMgr::GetInstance() {
    // Created at first use and then reused, so events reach the same client that InitConf
    // prepared. Platforms other than Android get the dummy.
    if (!m_RangersInstance) {
        if (Hostrun::Device::platform() == Hostrun::RuntimePlatform::Android)
            m_RangersInstance = std::make_unique<RangersAndroidClient>();
        else
            m_RangersInstance = std::make_unique<RangersDummyClient>();
    }
    return *m_RangersInstance;
}

}  // namespace Ostra
