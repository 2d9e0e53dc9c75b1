/*
 * Set-up of the adapter fills the ignore list and calls VorrinSDKMgr::Init, which makes and starts
 * the client. From then on the facade's operations hand their arguments unchanged to that client.
 * Before Init and after Reset the client pointer is null, and a call is dropped without a log or
 * an error.
 */
#include "services/analytics/adapters/vorrin/VorrinSDKAdapter.h"

#include <algorithm>

#include "framework/core/app/DataAnalysisDefine.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

bool VorrinSDKAdapter::DoAdapterInit(const SDKConfig&, const SDKAdapterConfig& adapterConfig) {
    // Built at set-up, so IsIgnoreEvt answers false for every name until then; afterwards it is
    // true for W_AD_IMP alone.
    m_LstVorrinIgnore = std::vector<std::string>{std::string(DataAnalysisDefine::W_AD_IMP)};
    static const VorrinSDKConfig kDefaults;
    // An entry of another type gives null, and the SDK is then started with a default-built
    // configuration.
    const auto* entry = dynamic_cast<const VorrinSDKConfig*>(&adapterConfig);
    VorrinSDKMgr::S().Init(entry ? *entry : kDefaults);
    return true;
}

bool VorrinSDKAdapter::IsIgnoreEvt(std::string_view eventID) const {
    // The optional is tested before it is dereferenced. Names must match whole and in case.
    return m_LstVorrinIgnore && std::find(m_LstVorrinIgnore->begin(), m_LstVorrinIgnore->end(),
                                          eventID) != m_LstVorrinIgnore->end();
}

void VorrinSDKMgr::Init(const VorrinSDKConfig& config) {
    // A second Init destroys the earlier client; lists and properties set through that one are not
    // carried over here.
    m_Client = std::make_unique<VorrinSDK::VorrinSDKClient>();
    m_Client->Init(config);
}

void VorrinSDKMgr::SetWhitelist(std::span<const std::string> evtNames) {
    if (m_Client) m_Client->SetWhitelist(evtNames);
}
void VorrinSDKMgr::SetBlacklist(std::span<const std::string> evtNames) {
    if (m_Client) m_Client->SetBlacklist(evtNames);
}
void VorrinSDKMgr::SetUserProperty(std::string_view key, std::string_view value) {
    if (m_Client) m_Client->SetUserProperty(key, value);
}
void VorrinSDKMgr::SetUserAppId(std::string_view userAppId) {
    // The id is not kept when there is no client, so a call made before Init has to be repeated
    // after it.
    if (m_Client) m_Client->SetUserAppId(userAppId);
}
void VorrinSDKMgr::ReportSignUpSuccess(std::string_view type) {
    if (m_Client) m_Client->ReportSignUpSuccess(type);
}
void VorrinSDKMgr::ReportSignUpFailed(std::string_view type, std::string_view description) {
    if (m_Client) m_Client->ReportSignUpFailed(type, description);
}
void VorrinSDKMgr::ReportLogInSuccess(std::string_view type) {
    if (m_Client) m_Client->ReportLogInSuccess(type);
}
void VorrinSDKMgr::ReportLogInFailed(std::string_view type, std::string_view description) {
    if (m_Client) m_Client->ReportLogInFailed(type, description);
}
void VorrinSDKMgr::ReportLogOutSuccess(std::string_view context) {
    if (m_Client) m_Client->ReportLogOutSuccess(context);
}
void VorrinSDKMgr::ReportLogOutFailed(std::string_view description) {
    if (m_Client) m_Client->ReportLogOutFailed(description);
}
void VorrinSDKMgr::ReportUserADReward(std::string_view itemId, std::string_view itemType,
                                      std::string_view description, std::string_view value) {
    if (m_Client) m_Client->ReportUserADReward(itemId, itemType, description, value);
}
void VorrinSDKMgr::ReportCustomEvent(std::string_view eventName, const EventTextMap* eventValues) {
    // A null eventValues is passed on as null; the client has to cope with it.
    if (m_Client) m_Client->ReportCustomEvent(eventName, eventValues);
}
void VorrinSDKMgr::SetEventProperty(std::string_view key, std::string_view value) {
    if (m_Client) m_Client->SetEventProperty(key, value);
}
void VorrinSDKMgr::RemoveEventProperty(std::string_view key) {
    if (m_Client) m_Client->RemoveEventProperty(key);
}

}  // namespace Ostra
