/*
 * Fills in the game's steps of the framework's start order and supplies the loader that sets it
 * going. The loader asks for the manager when created and removes its own object at its first run.
 */
#include "game/flow/app/ApplicationMgr.h"

#include "game/flow/app/GameMgr.h"
#include "platform/device/Application.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/TypeName.h"
#include "services/analytics/sdk/SDKMgr.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

void ApplicationMgr::InitThirdLibConfig() {
    Hostrun::Application::SetTargetFrameRate(kTargetFrameRate);
    Hostrun::Application::SetVSyncCount(0);
    // The tween runtime never recycles tweens and ends those of destroyed
    // targets quietly; the game wants errors only and linear easing.
    Hostrun::TweenDefaults& tweens = Hostrun::Tweens::Defaults();
    tweens.log = Hostrun::TweenLog::ErrorsOnly;
    tweens.ease = Hostrun::Ease::Linear;
    // The game manager is initialised before the SDKs; a singleton that is not there is passed
    // over.
    if (GameMgr* game = GameMgr::S()) game->Init();
    if (Ostra::SDKMgr* sdk = Ostra::SDKMgr::S()) sdk->Init();
}

void ApplicationMgr::InitAppEnvironment() { Hostrun::Application::SetSleepTimeout(Hostrun::Application::kNeverSleep); }

void ApplicationMgr::StartGame() {
    if (GameMgr* game = GameMgr::S()) game->InitGameMgr();
}

void AppLoader::OnCreated() {
    // The call is made for its effect, creating the manager; the pointer is not needed.
    ApplicationMgr* app = ApplicationMgr::S();
    (void)app;
    Ostra::Log::i("Init[{0}]", Hostrun::TypeNameOf<ApplicationMgr>());
}

void AppLoader::OnFirstRun() { Hostrun::Scenit::Destroy(scenit()); }

}  // namespace Tambro::Game
