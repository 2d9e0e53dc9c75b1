#pragma once
// The client library of the publisher's analytics SDK: the facade
// (VorrinSDKClient) over one platform client, the Android client over the
// Java bridge ("dunmere.studio.vorrin.VorrinSDK"), a dummy that does
// nothing, the factory that picks one (Android's where the engine reports
// Android, else the dummy) and the map conversion.
//
// What a caller must know: Init takes the application object and starts the
// SDK with only its debug switch (the attribution, Umeng, social network and
// backend switches are always off). Without the SDK's class on the Java side
// every operation but Init does nothing. Main thread only; the Java calls
// run synchronously on it.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/java/Java.h"
#include "services/analytics/analysis/EventMaps.h"

namespace Ostra {
class VorrinSDKConfig;
}

namespace VorrinSDK {

class IVorrinSDKClient {
  public:
    virtual ~IVorrinSDKClient() = default;
    virtual void Init(const Ostra::VorrinSDKConfig& config) = 0;
    virtual void SetWhitelist(std::span<const std::string> evtNames) = 0;
    virtual void SetBlacklist(std::span<const std::string> evtNames) = 0;
    virtual void SetUserProperty(std::string_view key, std::string_view value) = 0;
    virtual void SetUserAppId(std::string_view userAppId) = 0;
    virtual void ReportSignUpSuccess(std::string_view type) = 0;
    virtual void ReportSignUpFailed(std::string_view type, std::string_view description) = 0;
    virtual void ReportLogInSuccess(std::string_view type) = 0;
    virtual void ReportLogInFailed(std::string_view type, std::string_view description) = 0;
    virtual void ReportLogOutSuccess(std::string_view context) = 0;
    virtual void ReportLogOutFailed(std::string_view description) = 0;
    virtual void ReportUserADReward(std::string_view itemId, std::string_view itemType,
                                    std::string_view description, std::string_view value) = 0;
    // No map is null.
    virtual void ReportCustomEvent(std::string_view eventName,
                                   const Ostra::EventTextMap* eventValues) = 0;
    virtual void SetEventProperty(std::string_view key, std::string_view value) = 0;
    virtual void RemoveEventProperty(std::string_view key) = 0;
};

class VorrinSDKUtils {
  public:
    static constexpr std::string_view VorrinMgrClassName = "dunmere.studio.vorrin.VorrinSDK";
    // A new java.util.HashMap with the entries in order; null for no map.
    static Hostrun::JavaObject DictToMap(const Ostra::EventTextMap* map);
    // The names joined by "," and nothing else.
    static std::string Joined(std::span<const std::string> evtNames);
};

class VorrinSDKAndroidClient : public IVorrinSDKClient {
  public:
    // Takes the SDK's class and its instance, when Java has them.
    VorrinSDKAndroidClient();

    void Init(const Ostra::VorrinSDKConfig& config) override;
    void SetWhitelist(std::span<const std::string> evtNames) override;
    void SetBlacklist(std::span<const std::string> evtNames) override;
    void SetUserProperty(std::string_view key, std::string_view value) override;
    void SetUserAppId(std::string_view userAppId) override;
    void ReportSignUpSuccess(std::string_view type) override;
    void ReportSignUpFailed(std::string_view type, std::string_view description) override;
    void ReportLogInSuccess(std::string_view type) override;
    void ReportLogInFailed(std::string_view type, std::string_view description) override;
    // The text is not passed on.
    void ReportLogOutSuccess(std::string_view context) override;
    void ReportLogOutFailed(std::string_view description) override;
    void ReportUserADReward(std::string_view itemId, std::string_view itemType,
                            std::string_view description, std::string_view value) override;
    void ReportCustomEvent(std::string_view eventName,
                           const Ostra::EventTextMap* eventValues) override;
    void SetEventProperty(std::string_view key, std::string_view value) override;
    void RemoveEventProperty(std::string_view key) override;

  private:
    // A static call with the application object first; nothing without the
    // class.
    template <class... A>
    void WithContext(std::string_view method, const A&... args);

    std::shared_ptr<Hostrun::JavaClass> mVorrinMgrClass;
    Hostrun::JavaObject mVorrinMgrInstance;
    Hostrun::JavaObject mContext;
};

class VorrinSDKDummyClient : public IVorrinSDKClient {
  public:
    void Init(const Ostra::VorrinSDKConfig&) override {}
    void SetWhitelist(std::span<const std::string>) override {}
    void SetBlacklist(std::span<const std::string>) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetUserAppId(std::string_view) override {}
    void ReportSignUpSuccess(std::string_view) override {}
    void ReportSignUpFailed(std::string_view, std::string_view) override {}
    void ReportLogInSuccess(std::string_view) override {}
    void ReportLogInFailed(std::string_view, std::string_view) override {}
    void ReportLogOutSuccess(std::string_view) override {}
    void ReportLogOutFailed(std::string_view) override {}
    void ReportUserADReward(std::string_view, std::string_view, std::string_view,
                            std::string_view) override {}
    void ReportCustomEvent(std::string_view, const Ostra::EventTextMap*) override {}
    void SetEventProperty(std::string_view, std::string_view) override {}
    void RemoveEventProperty(std::string_view) override {}
};

class VorrinSDKClientFactory {
  public:
    static std::unique_ptr<IVorrinSDKClient> GetVorrinSDKClient();
};

// The facade: each operation is the platform client's.
class VorrinSDKClient : public IVorrinSDKClient {
  public:
    VorrinSDKClient() : mClient(VorrinSDKClientFactory::GetVorrinSDKClient()) {}

    void Init(const Ostra::VorrinSDKConfig& config) override { mClient->Init(config); }
    void SetWhitelist(std::span<const std::string> evtNames) override {
        mClient->SetWhitelist(evtNames);
    }
    void SetBlacklist(std::span<const std::string> evtNames) override {
        mClient->SetBlacklist(evtNames);
    }
    void SetUserProperty(std::string_view key, std::string_view value) override {
        mClient->SetUserProperty(key, value);
    }
    void SetUserAppId(std::string_view userAppId) override { mClient->SetUserAppId(userAppId); }
    void ReportSignUpSuccess(std::string_view type) override { mClient->ReportSignUpSuccess(type); }
    void ReportSignUpFailed(std::string_view type, std::string_view description) override {
        mClient->ReportSignUpFailed(type, description);
    }
    void ReportLogInSuccess(std::string_view type) override { mClient->ReportLogInSuccess(type); }
    void ReportLogInFailed(std::string_view type, std::string_view description) override {
        mClient->ReportLogInFailed(type, description);
    }
    void ReportLogOutSuccess(std::string_view context) override {
        mClient->ReportLogOutSuccess(context);
    }
    void ReportLogOutFailed(std::string_view description) override {
        mClient->ReportLogOutFailed(description);
    }
    void ReportUserADReward(std::string_view itemId, std::string_view itemType,
                            std::string_view description, std::string_view value) override {
        mClient->ReportUserADReward(itemId, itemType, description, value);
    }
    void ReportCustomEvent(std::string_view eventName,
                           const Ostra::EventTextMap* eventValues) override {
        mClient->ReportCustomEvent(eventName, eventValues);
    }
    void SetEventProperty(std::string_view key, std::string_view value) override {
        mClient->SetEventProperty(key, value);
    }
    void RemoveEventProperty(std::string_view key) override { mClient->RemoveEventProperty(key); }

    IVorrinSDKClient& client() const { return *mClient; }

  private:
    std::unique_ptr<IVorrinSDKClient> mClient;
};

}  // namespace VorrinSDK
