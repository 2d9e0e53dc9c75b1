#pragma once
// The settings that differ between builds: servers, application mode, log
// level, debug capture and feature and cloud switches. A configuration asset
// among the built-in resources at ProjectPathConfig::appConfigPath
// ("Resources/Config/AppConfig"), with "Resources/Config/DefaultAppConfig" as
// its fallback. Its JSON object names the type and any of the fields below by
// their member names, enumerations as numbers:
//   {"type": "AppConfig", "m_AppMode": 1, "m_LogLevel": 4,
//    "m_DebugSetting": {"m_DumpPath": "", "m_DumpToScreen": false, "m_DumpToFile": true}, ...}
// A missing field keeps the value of a new asset. S gives a private copy of
// the loaded asset: setters change only the copy. Main thread only.
#include <cstdint>
#include <string>

#include "platform/assets/Asset.h"
#include "framework/core/log/DebugLogger.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Object.h"

namespace Ostra {

enum class APP_MODE : int32_t { DebugMode = 0, TestMode = 1, ReleaseMode = 2 };

enum class eServerMode : int32_t { kLocal = 0, kRemote = 1 };

class AppConfig final : public Hostrun::ConfigAsset {
  public:
    // The live copy, loaded on first use. With neither asset loadable (or no
    // world) an error is logged and the values of a new asset serve; the next
    // world tries the files again.
    static AppConfig* S();
    static AppConfig* LoadInstance();

    // Logs "Init[AppConfig]" and installs the configured log level.
    void InitAppConfig();

    // In TestMode the test addresses; each setter writes what its getter reads.
    const std::string& serverIp() const { return IsTest() ? m_TestServerIp : m_ServerIp; }
    void serverIp(std::string value) {
        (IsTest() ? m_TestServerIp : m_ServerIp) = std::move(value);
    }
    const std::string& websocketUri() const {
        return IsTest() ? m_TestWebsocketUri : m_WebsocketUri;
    }
    void websocketUri(std::string value) {
        (IsTest() ? m_TestWebsocketUri : m_WebsocketUri) = std::move(value);
    }
    const std::string& KvsServerIp() const { return IsTest() ? m_TestKvsServerIp : m_KvsServerIp; }
    void KvsServerIp(std::string value) {
        (IsTest() ? m_TestKvsServerIp : m_KvsServerIp) = std::move(value);
    }

    APP_MODE appMode() const { return m_AppMode; }
    void appMode(APP_MODE value) {
        if (value != m_AppMode) m_AppMode = value;
    }

    uint32_t serverPort() const { return m_ServerPort; }
    eServerMode serverMode() const { return m_ServerMode; }
    bool isGuideActive() const { return m_IsGuideActive; }
    bool isResUpdateActive() const { return m_IsResUpdateActive; }
    const std::string& resUpdateVersion() const { return m_ResUpdateVersion; }
    const std::string& KessaAppkey() const { return m_KessaAppKey; }
    const std::string& KessaChannelID() const { return m_KessaChannelID; }
    const std::string& cloudUrl() const { return m_CloudUtl; }
    bool isCloudLanguage() const { return m_IsCloudLanguage; }
    bool isCloudCashout() const { return m_IsCloudCashout; }
    bool isCloudLevel() const { return m_IsCloudLevel; }
    const std::string& AppCode() const { return m_AppCode; }
    const std::string& dumpPath() const { return m_DebugSetting.m_DumpPath; }
    bool dumpToScreen() const { return m_DebugSetting.m_DumpToScreen; }
    bool dumpToFile() const { return m_DebugSetting.m_DumpToFile; }

    void Read(const nlohmann::json& fields) override;

    std::string m_ServerIp;
    uint32_t m_ServerPort = 0;
    eServerMode m_ServerMode = eServerMode::kLocal;
    APP_MODE m_AppMode = APP_MODE::DebugMode;
    DebugSetting m_DebugSetting;
    LogLevel m_LogLevel = LogLevel::Max;
    bool m_IsGuideActive = false;
    bool m_IsResUpdateActive = false;
    std::string m_ResUpdateVersion;
    std::string m_KessaAppKey;
    std::string m_KessaChannelID;
    std::string m_WebsocketUri;
    std::string m_CloudUtl;
    bool m_IsCloudLanguage = false;
    bool m_IsCloudCashout = false;
    bool m_IsCloudLevel = false;
    std::string m_TestServerIp;
    std::string m_TestWebsocketUri;
    std::string m_KvsServerIp;
    std::string m_TestKvsServerIp;
    std::string m_AppCode;

  private:
    bool IsTest() const { return m_AppMode == APP_MODE::TestMode; }
    static inline Hostrun::Handle<AppConfig> s_Instance;
};

}  // namespace Ostra
