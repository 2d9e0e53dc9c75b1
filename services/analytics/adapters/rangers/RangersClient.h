#pragma once
// The app log SDK's clients: one interface, the Android client over the
// Java bridge ("com.bytedance.applog.AppLog" and its configuration and
// picker classes) and a dummy that answers the defaults, and the manager
// that holds the one client of the run: Android's where the engine reports
// Android, else the dummy.
//
// What a caller must know: the Android client does nothing (and its A/B
// reads give the defaults) until InitConf handed the SDK its configuration;
// a Java side without the SDK's classes leaves it so, with an error logged.
// Main thread only; the Java calls run synchronously on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"
#include "platform/java/Java.h"
#include "services/analytics/analysis/EventMaps.h"

namespace Ostra {

class IRangersClient {
  public:
    virtual ~IRangersClient() = default;
    virtual void InitConf(std::string_view appId, std::string_view channel) = 0;
    virtual void SetUserId(std::string_view uuid) = 0;
    // Without parameters when `dictParams` is null.
    virtual void SendEvent(std::string_view label, const EventValueMap* dictParams) = 0;
    virtual int32_t GetABIntValue(std::string_view key, int32_t defaultVal) = 0;
    virtual std::string GetABStringValue(std::string_view key, std::string_view defaultVal) = 0;
    virtual bool GetABBoolValue(std::string_view key, bool defaultVal) = 0;
    // Nothing (null) when the SDK does not tell.
    virtual std::optional<std::string> GetABVersion() = 0;
};

class RangersAndroidClient : public IRangersClient {
  public:
    static constexpr std::string_view kAppLogClass = "com.bytedance.applog.AppLog";
    static constexpr std::string_view kInitConfigClass = "com.bytedance.applog.InitConfig";
    static constexpr std::string_view kPickerClass = "com.bytedance.applog.picker.Picker";

    // Takes the SDK's class, the activity and its application.
    RangersAndroidClient();

    void InitConf(std::string_view appId, std::string_view channel) override;
    void SetUserId(std::string_view uuid) override;
    // Integers as integers, single-precision numbers widened to double
    // precision, anything else as its text.
    void SendEvent(std::string_view label, const EventValueMap* dictParams) override;
    int32_t GetABIntValue(std::string_view key, int32_t defaultVal) override;
    std::string GetABStringValue(std::string_view key, std::string_view defaultVal) override;
    bool GetABBoolValue(std::string_view key, bool defaultVal) override;
    std::optional<std::string> GetABVersion() override;

    bool inited() const { return mInited; }

  private:
    std::optional<Hostrun::JavaClass> mRangersLogClass;
    Hostrun::JavaObject mRangersInitConf;
    Hostrun::JavaObject mContext;
    Hostrun::JavaObject mApplication;
    bool mInited = false;
};

class RangersDummyClient : public IRangersClient {
  public:
    void InitConf(std::string_view, std::string_view) override {}
    void SetUserId(std::string_view) override {}
    void SendEvent(std::string_view, const EventValueMap*) override {}
    int32_t GetABIntValue(std::string_view, int32_t defaultVal) override { return defaultVal; }
    std::string GetABStringValue(std::string_view, std::string_view defaultVal) override {
        return std::string(defaultVal);
    }
    bool GetABBoolValue(std::string_view, bool defaultVal) override { return defaultVal; }
    std::optional<std::string> GetABVersion() override { return std::nullopt; }
};

class RangersClientMgr : public TSingleton<RangersClientMgr> {
  public:
    // The client of the run, made on the first request.
    IRangersClient& GetInstance();
    // Forgets the client (tests).
    void Reset() { m_RangersInstance.reset(); }

  private:
    std::unique_ptr<IRangersClient> m_RangersInstance;
};

}  // namespace Ostra
