#include "app/GameLibrary.h"

#include <string>

#include "app/ApplicationMgr.h"
#include "assets/BuiltIns.h"
#include "behaviours/SceneBehaviours.h"
#include "cloud/CloudMgr.h"
#include "flow/SceneBase.h"
#include "flow/SceneCtrllers.h"
#include "panels/LoadingPanel.h"
#include "panels/LogoPanel.h"
#include "panels/PlaceholderPanel.h"
#include "panels/PrivacyPanel.h"
#include "panels/SplashPanel.h"
#include "scene/Registry.h"
#include "scene/World.h"
#include "standins/AdsMgr.h"
#include "start/UiLibrary.h"

namespace Tambro::Game {

void GameLibrary::Start() {
    Ostra::UiLibrary::Start();
    Ostra::CloudMgr::InstallAsTextSource();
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
        Hostrun::BuiltIns::RegisterScene(name, "Scenes/" + name);
    }
}

void GameLibrary::Boot() {
    RegisterScenes();
    Hostrun::World::Current()->LoadScene(kFirstScene);
}

}  // namespace Tambro::Game
