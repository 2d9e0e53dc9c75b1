/*
 * Provides the one application configuration and applies its settings to logging and cloud texts.
 * The first request loads the asset from the configured path, then from the default path, and
 * falls back to built-in values if both fail. What callers get is a copy, so the loaded asset can
 * be released at once. Read fills the fields from JSON and InitAppConfig puts some of them into
 * effect.
 */
#include "framework/data/config/AppConfig.h"

#include <nlohmann/json.hpp>

#include "framework/data/i18n/CloudTexts.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "platform/scene/Registry.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/World.h"

namespace Ostra {

AppConfig* AppConfig::S() {
    if (AppConfig* config = s_Instance.get()) return config;
    return LoadInstance();
}

AppConfig* AppConfig::LoadInstance() {
    // The type is registered before the first LoadSync, so that the asset can be created as an
    // AppConfig.
    Hostrun::Registry<Hostrun::ConfigAsset>::Global().Add<AppConfig>();
    ResLoader* loader = Hostrun::World::Current() ? ResLoader::Allocate("AppConfig") : nullptr;
    AppConfig* loaded = nullptr;
    if (loader) {
        // The cast also gives null for an asset of another type, so that case takes the default
        // path as well.
        loaded = dynamic_cast<AppConfig*>(loader->LoadSync(ProjectPathConfig::appConfigPath()));
        if (!loaded) {
            Log::w("Not Find App Config, Will Use Default App Config.");
            loader->ReleaseAllRes();
            loaded = dynamic_cast<AppConfig*>(
                loader->LoadSync(std::string(ProjectPathConfig::DEFAULT_APP_CONFIG_PATH)));
        }
    }
    AppConfig* copy = nullptr;
    if (loaded) {
        copy = Hostrun::Assets::Instantiate(*loaded);
    } else {
        // The build ships the default asset; without it the program still runs.
        Log::e("Not Find Default App Config File!");
        if (!loader) {
            // Not stored in s_Instance, so S() comes back here on the next call and can load the
            // real asset once a world exists.
            static AppConfig builtIn;  // no world to keep an asset in
            return &builtIn;
        }
        copy = static_cast<AppConfig*>(Hostrun::Assets::Adopt(std::make_unique<AppConfig>()));
    }
    // The loader cannot be null here: without one nothing was loaded, and the branch above has
    // returned.
    loader->Recycle2Cache();  // lets go of the loaded asset; the copy stays
    s_Instance = copy;
    return copy;
}

void AppConfig::InitAppConfig() {
    // Logged before the level changes, so the configured level does not decide whether this line
    // appears.
    Log::i("Init[AppConfig]");
    Log::Level(m_LogLevel);
    CloudTexts::isCloudLanguage = m_IsCloudLanguage;
}

// Each field passes its present value as the fallback, so a key missing from the JSON leaves it
// unchanged. A key holding a value of the wrong type makes the JSON library throw, and the fields
// read before it keep their new values.
void AppConfig::Read(const nlohmann::json& j) {
    m_ServerIp = j.value("m_ServerIp", m_ServerIp);
    m_ServerPort = j.value("m_ServerPort", m_ServerPort);
    // Enums are stored as numbers and go through int32_t in both directions.
    m_ServerMode =
        static_cast<eServerMode>(j.value("m_ServerMode", static_cast<int32_t>(m_ServerMode)));
    m_AppMode = static_cast<APP_MODE>(j.value("m_AppMode", static_cast<int32_t>(m_AppMode)));
    // Without this object all three debug settings stay as they are; with it, each of them falls
    // back on its own.
    if (auto debug = j.find("m_DebugSetting"); debug != j.end()) {
        m_DebugSetting.m_DumpPath = debug->value("m_DumpPath", m_DebugSetting.m_DumpPath);
        m_DebugSetting.m_DumpToScreen =
            debug->value("m_DumpToScreen", m_DebugSetting.m_DumpToScreen);
        m_DebugSetting.m_DumpToFile = debug->value("m_DumpToFile", m_DebugSetting.m_DumpToFile);
    }
    m_LogLevel = static_cast<LogLevel>(j.value("m_LogLevel", static_cast<int32_t>(m_LogLevel)));
    m_IsGuideActive = j.value("m_IsGuideActive", m_IsGuideActive);
    m_IsResUpdateActive = j.value("m_IsResUpdateActive", m_IsResUpdateActive);
    m_ResUpdateVersion = j.value("m_ResUpdateVersion", m_ResUpdateVersion);
    m_KessaAppKey = j.value("m_KessaAppKey", m_KessaAppKey);
    m_KessaChannelID = j.value("m_KessaChannelID", m_KessaChannelID);
    m_WebsocketUri = j.value("m_WebsocketUri", m_WebsocketUri);
    m_CloudUtl = j.value("m_CloudUtl", m_CloudUtl);
    m_IsCloudLanguage = j.value("m_IsCloudLanguage", m_IsCloudLanguage);
    m_IsCloudCashout = j.value("m_IsCloudCashout", m_IsCloudCashout);
    m_IsCloudLevel = j.value("m_IsCloudLevel", m_IsCloudLevel);
    m_TestServerIp = j.value("m_TestServerIp", m_TestServerIp);
    m_TestWebsocketUri = j.value("m_TestWebsocketUri", m_TestWebsocketUri);
    m_KvsServerIp = j.value("m_KvsServerIp", m_KvsServerIp);
    m_TestKvsServerIp = j.value("m_TestKvsServerIp", m_TestKvsServerIp);
    m_AppCode = j.value("m_AppCode", m_AppCode);
}

}  // namespace Ostra
