/*
 * Brings up the framework and service libraries, then registers what the game adds to them: its
 * sharing services, its behaviours and its three scenes. Start installs the services and fills the
 * shared behaviour registry; Boot makes the scenes known to the asset layer and loads the first,
 * whose own behaviours carry on from there. CheckPackage only asks whether that first scene can be
 * served and hands the reason back through why.
 */
#include "game/flow/app/GameLibrary.h"

#include <string>

#include "game/flow/app/ApplicationMgr.h"
#include "platform/androidplugins/AndroidPluginsStandIn.h"
#include "platform/assets/BuiltIns.h"
#include "game/flow/behaviours/SceneBehaviours.h"
#include "services/platform/cloud/CloudMgr.h"
#include "services/platform/device/DeviceServicesLibrary.h"
#include "game/flow/sceneflow/SceneBase.h"
#include "game/flow/sceneflow/SceneCtrllers.h"
#include "game/flow/panels/LoadingPanel.h"
#include "game/flow/panels/LogoPanel.h"
#include "game/flow/panels/PlaceholderPanel.h"
#include "game/flow/panels/PrivacyPanel.h"
#include "game/flow/panels/SplashPanel.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "game/flow/standins/AdsMgr.h"
#include "framework/ui/start/UiLibrary.h"
#include "game/flow/util/GameExtensions.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/start/AnalyticsLibrary.h"
#include "services/platform/social/SocialLibrary.h"
#include "services/platform/social/SocialMgr.h"

namespace Tambro::Game {

namespace {

// Sharing the game: the hub's event and the social manager's share.
class ShareServices final : public IShareServices {
public:
    void CustomEvent(std::string_view eventName) override {
        // Without a hub the event is dropped quietly; the sharing itself does not depend on it.
        if (Ostra::DataAnalysisMgr* hub = Ostra::DataAnalysisMgr::S()) hub->CustomEvent(eventName);
    }
    void ShareTextWithURL(std::string_view title, std::string_view message, std::string_view url) override {
        Ostra::SocialMgr::S().ShareTextWithURL(title, message, url);
    }
};

}  // namespace

void GameLibrary::Start() {
    Ostra::UiLibrary::Start();
    Ostra::CloudMgr::InstallAsTextSource();
    Ostra::DeviceServicesLibrary::Start();
    // The SDK start-up brings up the mobile backend, the adapters and the
    // social manager.
    Ostra::AnalyticsLibrary::Start();
    Ostra::SocialLibrary::Start();
    // Only the address is handed over, so the object is static and lives until the program ends.
    static ShareServices share;
    GameExtensions::SetShareServices(&share);
    // This host is no Android: the plugins' Java side stands in, and grants
    // every permission the start-up asks for.
    Hostrun::AndroidPluginsStandIn::Install();
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<AppLoader>();
    r.Add<SceneBootsCtrller>();
    r.Add<SceneHomeCtrller>();
    r.Add<SceneGameCtrller>();
    r.Add<LogoPanel>();
    r.Add<LoadingPanel>();
    r.Add<SplashPanel>();
    r.Add<PrivacyPanel>();
    r.Add<PlaceholderPanel>();
    r.Add<AdVurErirView>();
    r.Add<UIRootMgr>();
    r.Add<UIBaseCtrller>();
    r.Add<ShowFps>();
    r.Add<DontDestroyOnLoad>();
}

void GameLibrary::RegisterScenes() {
    for (SceneEnum scene : {SceneEnum::Boots, SceneEnum::Home, SceneEnum::Game}) {
        const std::string name(SceneName(scene));
        // The asset path is the scene's name under Scenes/, the same form that CheckPackage asks
        // for.
        Hostrun::BuiltIns::RegisterScene(name, "Scenes/" + name);
    }
}

bool GameLibrary::CheckPackage(std::string* why) {
    return Hostrun::BuiltIns::CanServe(std::string("Scenes/") + kFirstScene, why);
}

void GameLibrary::Boot() {
    // The scenes must be registered before the load, as the first one is looked up by its name.
    RegisterScenes();
    Hostrun::World::Current()->LoadScene(kFirstScene);
}

}  // namespace Tambro::Game
