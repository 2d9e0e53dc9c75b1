/*
 * Brings up the mobile backend in asynchronous steps and passes its remote values and events on.
 * Init asks for the dependency check; its answer, once on the main thread, makes OnDependencies
 * set the defaults and start the fetch, and FetchComplete hands the values to RemoteValueHandOver.
 * The attribution event arrives on its own path, and whichever of it and the fetch comes second
 * triggers the segment event. Both asynchronous answers are posted to the main thread with a
 * handle to the manager, so one that outlives it does nothing.
 */
#include "services/analytics/backend/FirebaseMgr.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/threads/ThreadMgr.h"
#include "platform/device/Device.h"
#include "platform/io/StoredSettings.h"
#include "platform/java/Java.h"
#include "platform/sdks/MobileBackendSdk.h"
#include "platform/text/Text.h"
#include "services/analytics/account/AccountMgr.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/backend/RemoteValueHandOver.h"
#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

using Hostrun::BackendFetchStatus;
using Hostrun::BackendParameter;
using Hostrun::MobileBackendSdk;

namespace {

const FirebaseConfig& Config() {
    return SDKConfig::S()->firebaseConfig;
}

std::string Value(std::string_view key) {
    return MobileBackendSdk::Get().GetValue(key);
}

// The values of the keys, in the keys' order.
template <size_t N>
std::array<std::string, N> Values(const std::array<std::string_view, N>& keys) {
    std::array<std::string, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = Value(keys[i]);
    return out;
}

// The order matters: the array is handed over by position, from Top50 to Top10, which with the
// defaults gives id=32,id=46,id=65,id=96,id=162. Defaults lists the same keys the other way round.
constexpr std::array<std::string_view, 5> kRuduva25Keys = {
    "Ruduva25_Top50Percent", "Ruduva25_Top40Percent", "Ruduva25_Top30Percent",
    "Ruduva25_Top20Percent", "Ruduva25_Top10Percent"};
constexpr std::array<std::string_view, 6> kGgKeys = {
    "LevelEvents_Top40Percent", "LevelEvents_Top35Percent", "LevelEvents_Top30Percent",
    "RewardVideo_Top40Percent", "RewardVideo_Top35Percent", "RewardVideo_Top30Percent"};

}  // namespace

void AndroidFirebaseAdapter::AfInitSuccessEvent() {
    (void)Hostrun::JavaClass(AndroidAccountAdapter::ActivityClassName())
        .CallStatic<bool>("AfInitSuccess", Hostrun::CurrentJavaActivity());
}

// Eleven fixed entries plus two whose key or value comes from the configuration. The A/B key
// starts as "a", so GetABTest stays false until a value of "b" has been activated.
std::vector<std::pair<std::string, std::string>> FirebaseMgr::Defaults() {
    const FirebaseConfig& config = Config();
    return {
        {"Ruduva25_Top10Percent", "id=162"},
        {"Ruduva25_Top20Percent", "id=96"},
        {"Ruduva25_Top30Percent", "id=65"},
        {"Ruduva25_Top40Percent", "id=46"},
        {"Ruduva25_Top50Percent", "id=32"},
        {"LevelEvents_Top30Percent", "id=18"},
        {"LevelEvents_Top35Percent", "id=16"},
        {"LevelEvents_Top40Percent", "id=14"},
        {"RewardVideo_Top30Percent", "id=6"},
        {"RewardVideo_Top35Percent", "id=5"},
        {"RewardVideo_Top40Percent", "id=1"},
        {config.remoteName, "a"},
        {std::string(kInterVideoConfig), config.remoteInter},
    };
}

void FirebaseMgr::Init() {
    // A repeated Init closes the guarded event operations again until the new dependency answer
    // has been handled.
    m_Init = false;
    if (Hostrun::Device::platform() == Hostrun::RuntimePlatform::Android)
        m_Adapter = std::make_unique<AndroidFirebaseAdapter>();
    else
        m_Adapter = std::make_unique<DefauleFirebaseAdapter>();
    // The flag keeps a repeated Init from registering the same listener again, and tells
    // OnDestroyed whether there is anything to unregister.
    if (!m_Registered)
        m_Registered =
            EventSystem::S().Register(SDKEventID::OnSDKConfSuccFetched,
                                      OnEvent::Bind<&FirebaseMgr::OnSDKConfSuccFetched>(this));
    // Taken here, on the main thread, for the SDK's thread to post to.
    IThreadHandler* mainThread = ThreadMgr::S().mainThread();
    // The answer may come after the manager is gone; get() then gives null and the answer is
    // dropped, where a captured this would dangle.
    Hostrun::Handle<FirebaseMgr> self(this);
    MobileBackendSdk::Get().CheckAndFixDependenciesAsync(
        [mainThread, self](Hostrun::BackendDependencyStatus status) {
            // Without a main-thread queue the answer is dropped rather than handled on the SDK's
            // thread, and the manager stays uninitialised.
            if (!mainThread) return;
            mainThread->PostAction([self, status] {
                if (FirebaseMgr* mgr = self.get())
                    mgr->OnDependencies(static_cast<int32_t>(status));
            });
        });
}

void FirebaseMgr::OnDependencies(int32_t status) {
    const auto answer = static_cast<Hostrun::BackendDependencyStatus>(status);
    if (answer != Hostrun::BackendDependencyStatus::Available) {
        Log::e("Could not resolve all Firebase dependencies: {0}",
               Hostrun::BackendDependencyStatusName(answer));
        return;
    }
    MobileBackendSdk& sdk = MobileBackendSdk::Get();
    // Has to be set before SetDefaultsAsync, which returns early without an app.
    m_App = sdk.HasDefaultApp();
    Log::i("Firebase init");
    sdk.LogEvent(MobileBackendSdk::kEventLogin);
    SetDefaultsAsync();
    // The token is the device's address for messages: not for the log.
    sdk.SubscribeMessaging(
        [](const std::string&) { Log::i("Received Registration Token"); },
        [](const std::string& from) { Log::i("varnek Received a new message from: " + from); });
    // Set last, so the guarded operations open only after the steps above have been started. The
    // login event goes to the SDK directly and does not depend on it.
    m_Init = true;
}

void FirebaseMgr::SetDefaultsAsync() {
    if (!m_App) {
        Log::e("Firebase init error!");
        return;
    }
    MobileBackendSdk::Get().SetDefaultsAsync(Defaults());
    FetchDataAsync();
    // Read while the fetch is still under way, so this is the default or what an earlier run
    // activated. InitDataMgr hands the cooldown over again at the fetch's end.
    RemoteValueHandOver::InitRemoteInterCd(Value(kInterVideoConfig));
}

void FirebaseMgr::FetchDataAsync() {
    Log::i("[varnek] firebase Fetching data...");
    IThreadHandler* mainThread = ThreadMgr::S().mainThread();
    Hostrun::Handle<FirebaseMgr> self(this);
    MobileBackendSdk::Get().FetchAsync(0, [mainThread, self] {
        if (!mainThread) return;
        mainThread->PostAction([self] {
            if (FirebaseMgr* mgr = self.get()) mgr->FetchComplete();
        });
    });
}

void FirebaseMgr::FetchComplete() {
    MobileBackendSdk& sdk = MobileBackendSdk::Get();
    m_RemoteFinish = true;
    const BackendFetchStatus status = sdk.lastFetchStatus();
    Log::i("remoteconfig " + std::string(Hostrun::BackendFetchStatusName(status)));
    if (status == BackendFetchStatus::Failure) {
        Log::e("Firebase.RemoteConfig.LastFetchStatus.Failure");
    } else if (status == BackendFetchStatus::Success) {
        // Activation runs on asynchronously, so InitDataMgr below still reads the values that were
        // active before; the fetched ones are handed over in the next run.
        sdk.FetchAndActivateAsync();
        m_RemoteSuccess = true;
    }
    InitDataMgr();
    if (m_AfSuccess) CustomABTestEvent();
    // Sent last and for any status, so listeners find the flags set and the values already handed
    // over.
    EventSystem::S().Send(SDKEventID::OnFirebaseRemoteFinish);
}

void FirebaseMgr::InitDataMgr() {
    const auto ruduva = Values(kRuduva25Keys);
    RemoteValueHandOver::Init25(ruduva);
    const auto gg = Values(kGgKeys);
    RemoteValueHandOver::GgInit(gg);
    RemoteValueHandOver::InitRemoteInterCd(Value(kInterVideoConfig));
}

void FirebaseMgr::CustomABTestEvent() {
    // FetchComplete and OnSDKConfSuccFetched can both lead here, in either order. A call made
    // before the backend is up or without a successful fetch leaves without writing the mark, so a
    // later one can still send.
    if (!m_Init || !m_RemoteFinish || !m_RemoteSuccess) return;
    const std::string attribution = Hostrun::Text::AsciiToLower(
        std::string(Hostrun::Text::Trim(Hostrun::StoredSettings::GetString(kAttributionKey))));
    // Trimming and lowering come first, so a stored " Organic " counts as organic. An empty status
    // does not match and goes on.
    if (attribution == "organic") return;
    const FirebaseConfig& config = Config();
    const std::string mark = std::string(kABTestPrefix) + config.remoteName;
    // The mark includes remoteName, for example ABTestEcpm_bonus, so a different remoteName in the
    // configuration sends its own event once.
    if (Hostrun::StoredSettings::GetInt(mark, 0) != 0) return;
    const std::string type = Value(config.remoteName);
    EventTextMap parameters;
    parameters["description"] = config.description;
    parameters["type"] = type;
    if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->CustomEventDic(kSegmentEvent, parameters);
    MobileBackendSdk::Get().LogEvent(kSegmentEvent,
                                     {{"description", config.description}, {"type", type}});
    Hostrun::StoredSettings::SetInt(mark, 1);
}

void FirebaseMgr::OnSDKConfSuccFetched(int32_t, std::span<const Hostrun::Boxed>) {
    m_AfSuccess = true;
    AfInitSuccessEvent();
    // If the fetch is still running, nothing is lost: m_AfSuccess is set and FetchComplete makes
    // the call.
    if (m_RemoteFinish) CustomABTestEvent();
}

void FirebaseMgr::AfInitSuccessEvent() {
    if (m_Adapter) m_Adapter->AfInitSuccessEvent();
}

bool FirebaseMgr::GetABTest() const {
    return m_RemoteFinish && Value(Config().remoteName) == "b";
}

void FirebaseMgr::CustomEvent(std::string_view event) {
    if (m_Init) MobileBackendSdk::Get().LogEvent(event);
}

void FirebaseMgr::CustomEvent(std::string_view event, std::string_view key, double value) {
    if (m_Init) MobileBackendSdk::Get().LogEvent(event, {{std::string(key), value}});
}

// A plain int argument is ambiguous between this overload and the double one, so callers have to
// pass an int64_t, as in int64_t{3}.
void FirebaseMgr::CustomEvent(std::string_view event, std::string_view key, int64_t value) {
    if (m_Init) MobileBackendSdk::Get().LogEvent(event, {{std::string(key), value}});
}

void FirebaseMgr::CustomEvent(std::string_view event, std::string_view key,
                              std::string_view value) {
    if (m_Init) MobileBackendSdk::Get().LogEvent(event, {{std::string(key), std::string(value)}});
}

void FirebaseMgr::CustomEventWithStruct(std::string_view event, const EventTextMap& parameters) {
    if (!m_Init) return;
    std::vector<BackendParameter> list;
    list.reserve(parameters.size());
    for (const auto& [key, value] : parameters) list.push_back({key, value});
    MobileBackendSdk::Get().LogEvent(event, std::move(list));
}

void FirebaseMgr::CustomEventWithRuduva25(std::string_view event, double ecpm) {
    if (!m_Init) return;
    MobileBackendSdk::Get().LogEvent(
        event, {{std::string(MobileBackendSdk::kParameterValue), ecpm},
                {std::string(MobileBackendSdk::kParameterCurrency), std::string("USD")}});
}

// Neither this nor CustomEventWithRuduva30Revenue checks m_Init: revenue is logged even when the
// dependency check failed.
void FirebaseMgr::CustomEventWithRuduva30(float rev) {
    MobileBackendSdk::Get().LogEvent(
        "Total_Ads_Revenue_001",
        {{std::string(MobileBackendSdk::kParameterValue), static_cast<double>(rev)},
         {std::string(MobileBackendSdk::kParameterCurrency), std::string("USD")}});
}

void FirebaseMgr::CustomEventWithRuduva30Revenue(float rev, std::string_view adnetwork,
                                                 std::string_view adformat) {
    MobileBackendSdk::Get().LogEvent(
        "Ad_Impression_Revenue",
        {{std::string(MobileBackendSdk::kParameterValue), static_cast<double>(rev)},
         {std::string(MobileBackendSdk::kParameterCurrency), std::string("USD")},
         {"adNetwork", std::string(adnetwork)},
         {"adFormat", std::string(adformat)}});
}

bool FirebaseMgr::InitWithConfig(const SDKConfig&, const SDKAdapterConfig&) {
    throw NotImplemented("FirebaseMgr::InitWithConfig");
}

void FirebaseMgr::OnDestroyed() {
    // Removes the binding made in Init, which holds this and must not outlive the object.
    if (m_Registered)
        EventSystem::S().UnRegister(SDKEventID::OnSDKConfSuccFetched,
                                    OnEvent::Bind<&FirebaseMgr::OnSDKConfSuccFetched>(this));
    m_Registered = false;
    TMonoSingleton::OnDestroyed();
}

}  // namespace Ostra
