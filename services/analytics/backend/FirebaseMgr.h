#pragma once
// The mobile backend: starts its SDK, gives its remote values thirteen
// built-in defaults, fetches them on every start and hands them to the ad
// manager and the two revenue milestone managers (RemoteValueHandOver); logs
// the backend's own analytics events for the ad subsystem; sends the A/B
// segment event "w_user_segment" once per install, from whichever comes last
// of a successful fetch and the attribution data (OnSDKConfSuccFetched); and
// tells the game's Android activity that the attribution data arrived.
//
// What a caller must know: the SDK answers its dependency check and its
// fetch on its own thread, and the manager hands both answers to the
// main-thread queue before it touches anything, so everything here runs on
// the main thread. Until the dependencies are available the guarded event
// operations drop their events silently; the two revenue operations pass
// theirs at any time. The values handed over after a fetch are those active
// then: the defaults on a first start, else what an earlier start activated.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "platform/scene/Boxed.h"
#include "services/analytics/analysis/EventMaps.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class IFirebaseAdapter {
  public:
    virtual ~IFirebaseAdapter() = default;
    virtual void AfInitSuccessEvent() = 0;
};

// Calls the game activity's static "AfInitSuccess" with the activity.
class AndroidFirebaseAdapter : public AbstractSDKAdapter, public IFirebaseAdapter {
  public:
    void AfInitSuccessEvent() override;
};

class DefauleFirebaseAdapter : public AbstractSDKAdapter, public IFirebaseAdapter {
  public:
    void AfInitSuccessEvent() override {}
};

class FirebaseMgr : public TMonoSingleton<FirebaseMgr>,
                    public IFirebaseAdapter,
                    public ISDKAdapter {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::FirebaseMgr};
    static constexpr std::string_view kInterVideoConfig = "intervideo_config";
    static constexpr std::string_view kABTestPrefix = "ABTest";
    static constexpr std::string_view kAttributionKey = "AppsFlyerAttr";
    static constexpr std::string_view kSegmentEvent = "w_user_segment";

    FirebaseMgr() = default;
    FirebaseMgr(const FirebaseMgr&) = delete;

    // The platform adapter (Android's where the engine reports Android,
    // else the default one), the attribution listener, and the dependency
    // check.
    void Init();
    // Defaults, fetch, the first cooldown hand-over.
    void SetDefaultsAsync();
    void FetchDataAsync();
    // The fetch's end, on the main thread.
    void FetchComplete();
    // The active values to the ad manager and the milestone managers.
    void InitDataMgr();
    // The once-per-install segment event, when everything it needs is there.
    void CustomABTestEvent();
    void AfInitSuccessEvent() override;
    // False until a fetch ended; then whether the A/B value is "b".
    bool GetABTest() const;

    // The backend's analytics events; only once initialised.
    void CustomEvent(std::string_view event);
    void CustomEvent(std::string_view event, std::string_view key, double value);
    void CustomEvent(std::string_view event, std::string_view key, int64_t value);
    void CustomEvent(std::string_view event, std::string_view key, std::string_view value);
    void CustomEventWithStruct(std::string_view event, const EventTextMap& parameters);
    void CustomEventWithRuduva25(std::string_view event, double ecpm);
    // At any time.
    void CustomEventWithRuduva30(float rev);
    void CustomEventWithRuduva30Revenue(float rev, std::string_view adnetwork,
                                        std::string_view adformat);

    // The built-in defaults, in the order handed to the SDK.
    static std::vector<std::pair<std::string, std::string>> Defaults();

    bool isInit() const { return m_Init; }
    bool remoteFinish() const { return m_RemoteFinish; }
    bool remoteSuccess() const { return m_RemoteSuccess; }
    bool afSuccess() const { return m_AfSuccess; }
    IFirebaseAdapter* adapter() const { return m_Adapter.get(); }

    // Score 0; not set up from an entry (throws NotImplemented).
    int32_t GetPriorityScore() override { return 0; }
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

  protected:
    void OnDestroyed() override;

  private:
    void OnDependencies(int32_t status);
    void OnSDKConfSuccFetched(int32_t key, std::span<const Hostrun::Boxed> args);

    static inline std::unique_ptr<IFirebaseAdapter> m_Adapter;
    bool m_App = false;
    bool m_Init = false;
    bool m_RemoteFinish = false;
    bool m_RemoteSuccess = false;
    bool m_AfSuccess = false;
    bool m_Registered = false;
};

}  // namespace Ostra
