#pragma once
// What entering and leaving each scene means:
// - Boots: sends OnSceneLoaded and goes on to the home scene at once.
// - Home: opens the world UI layer and the home screen, closes the loading
//   panel.
// - Game: with [bool isEndless], starts the battle and opens the battle HUD
//   with [isEndless]; closes the home screen and the loading panel. Leaving
//   it closes the HUD, ends the battle and destroys the battle manager's
//   scenit before the next scene loads.
#include "flow/SceneBase.h"
#include "flow/SceneCtrllers.h"
#include "scene/Object.h"

namespace Tambro::Game {

class SceneBoots : public ISceneBase {
public:
    // The boot scene's controller has nothing to offer.
    void OnSceneCtrllerInited(ISceneCtrller* /*ctrller*/) override {}
    void OnSceneLoaded(std::span<const Hostrun::Boxed> args) override;
    void OnSceneReset() override {}
    void OnSceneTick(float /*deltaTime*/) override {}
    void OnSceneClean() override {}
};

class SceneHome : public ISceneBase {
public:
    void OnSceneCtrllerInited(ISceneCtrller* ctrller) override;
    void OnSceneLoaded(std::span<const Hostrun::Boxed> args) override;
    void OnSceneReset() override {}
    void OnSceneTick(float /*deltaTime*/) override {}
    void OnSceneClean() override;
    SceneHomeCtrller* ctrller() const { return m_Ctrller.get(); }

private:
    Hostrun::Handle<SceneHomeCtrller> m_Ctrller;
};

class SceneGame : public ISceneBase {
public:
    void OnSceneCtrllerInited(ISceneCtrller* ctrller) override;
    void OnSceneLoaded(std::span<const Hostrun::Boxed> args) override;
    void OnSceneReset() override {}
    void OnSceneTick(float /*deltaTime*/) override {}
    void OnSceneClean() override;
    SceneGameCtrller* ctrller() const { return m_Ctrller.get(); }

private:
    Hostrun::Handle<SceneGameCtrller> m_Ctrller;
};

}  // namespace Tambro::Game
