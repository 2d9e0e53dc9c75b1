/*
 * Routes each identity and codec call through one adapter that Init picks from the engine's
 * reported platform. The public operations first pass through the private Adapter lookup, which
 * logs the operation's name when nothing has been picked, and then turn a null adapter into an
 * empty or zero result. On Android a call goes on as a static Java call, with byte arrays
 * converted on the way in and out.
 */
#include "services/analytics/account/AccountMgr.h"

#include "framework/core/extensions/JavaArrays.h"
#include "framework/core/log/Log.h"
#include "platform/device/Device.h"
#include "platform/java/Java.h"

namespace Ostra {

using Hostrun::JavaClass;
using Hostrun::JavaObject;

std::string AndroidAccountAdapter::ActivityClassName() {
    // With the application id com.tambro.test this gives com.tambro.test.HostrunPlayerActivity.
    return Hostrun::Device::applicationIdentifier() + std::string(kActivitySuffix);
}

std::string AndroidAccountAdapter::GetOpenUdid() {
    return JavaClass(ActivityClassName()).CallStatic<std::string>("GetOpenUdid", Hostrun::CurrentJavaActivity());
}

int32_t AndroidAccountAdapter::GetSystemVersion() {
    return JavaClass(ActivityClassName()).CallStatic<int32_t>("GetAndroidVersion");
}

std::vector<uint8_t> AndroidAccountAdapter::Encrypt(const std::string& json) {
    JavaClass activityClass(ActivityClassName());
    JavaObject activity = Hostrun::CurrentJavaActivity();
    // The compressed bytes stay a Java object and go straight into HttpEncrypt; only the final
    // result is copied into C++ memory.
    JavaObject compressed = activityClass.CallStatic<JavaObject>("HttpCompress", activity, json);
    return JavaArrays::FromByteArray(activityClass.CallStatic<JavaObject>("HttpEncrypt", activity, compressed));
}

std::vector<uint8_t> AndroidAccountAdapter::Decrypt(const std::vector<uint8_t>& data) {
    JavaClass activityClass(ActivityClassName());
    JavaObject decrypted =
        activityClass.CallStatic<JavaObject>("HttpDecrypt", Hostrun::CurrentJavaActivity(), JavaArrays::ToByteArray(data));
    return JavaArrays::FromByteArray(decrypted);
}

std::string DefauleAccountAdapter::GetOpenUdid() { return Hostrun::Device::deviceUniqueIdentifier(); }

void AccountMgr::Init() {
    // The adapter is held in a static unique_ptr, so a second Init destroys the first adapter, and
    // a pointer taken from adapter() must not be kept across Init or Reset.
    switch (Hostrun::Device::platform()) {
        case Hostrun::RuntimePlatform::Android: m_Adapter = std::make_unique<AndroidAccountAdapter>(); break;
        case Hostrun::RuntimePlatform::IPhonePlayer: m_Adapter = std::make_unique<IOSAccountAdapter>(); break;
        default: m_Adapter = std::make_unique<DefauleAccountAdapter>(); break;
    }
}

IAccountAdapter* AccountMgr::Adapter(const char* operation) {
    if (!m_Adapter) Log::e("AccountMgr::{0} before Init: no account adapter", operation);
    return m_Adapter.get();
}

std::string AccountMgr::GetOpenUdid() {
    IAccountAdapter* a = Adapter("GetOpenUdid");
    return a ? a->GetOpenUdid() : std::string();
}

int32_t AccountMgr::GetSystemVersion() {
    IAccountAdapter* a = Adapter("GetSystemVersion");
    // Zero is also what the iOS adapter answers, so a caller cannot tell the two cases apart by
    // value.
    return a ? a->GetSystemVersion() : 0;
}

std::vector<uint8_t> AccountMgr::Encrypt(const std::string& json) {
    IAccountAdapter* a = Adapter("Encrypt");
    return a ? a->Encrypt(json) : std::vector<uint8_t>();
}

std::vector<uint8_t> AccountMgr::Decrypt(const std::vector<uint8_t>& data) {
    IAccountAdapter* a = Adapter("Decrypt");
    return a ? a->Decrypt(data) : std::vector<uint8_t>();
}

int32_t AccountMgr::GetPriorityScore() { throw NotImplemented("AccountMgr::GetPriorityScore"); }

bool AccountMgr::InitWithConfig(const SDKConfig&, const SDKAdapterConfig&) {
    throw NotImplemented("AccountMgr::InitWithConfig");
}

}  // namespace Ostra
