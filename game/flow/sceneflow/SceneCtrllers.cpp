/*
 * Announces the home and battle controllers to the scene switcher on creation, and passes first
 * run, frames, destruction and event registration on to their modules in list order. Event
 * registration is called from outside, by the scene logics.
 */
#include "game/flow/sceneflow/SceneCtrllers.h"

#include "game/flow/sceneflow/BattleSeam.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

void SceneModulesCtrller::RegisterEvts() {
    for (auto& m : m_LstModules) m->RegisterEvts();
}

void SceneModulesCtrller::UnRegisterEvts() {
    for (auto& m : m_LstModules) m->UnRegisterEvts();
}

void SceneModulesCtrller::OnFirstRun() {
    for (auto& m : m_LstModules) m->Init(this);
}

void SceneModulesCtrller::OnFrame() {
    const float dt = Hostrun::Clock::DeltaTime();
    for (auto& m : m_LstModules) m->Tick(dt);
}

void SceneModulesCtrller::OnDestroyed() {
    for (auto& m : m_LstModules) m->Clean();
}

void SceneHomeCtrller::OnCreated() {
    if (SceneLogicMgr* mgr = SceneLogicMgr::S()) mgr->RegisterSceneCtrller(this, SceneEnum::Home);
}

void SceneGameCtrller::OnCreated() {
    // Registration comes before the battle call; either is skipped quietly when there is no
    // switcher or no installed battle.
    if (SceneLogicMgr* mgr = SceneLogicMgr::S()) mgr->RegisterSceneCtrller(this, SceneEnum::Game);
    if (IBattleSeam* battle = IBattleSeam::Installed()) battle->OnBattleSceneCreated();
}

}  // namespace Tambro::Game
