#pragma once
// What entering and leaving each scene means:
// - Boots: sends OnSceneLoaded and goes on to the home scene at once.
// - Home: opens the world UI layer and the home screen, closes the loading
//   panel.
// - Game: with [bool isEndless], starts the battle and opens the battle HUD
//   with [isEndless]; closes the home screen and the loading panel. Leaving
//   it closes the HUD, ends the battle and destroys the battle manager's
//   scenit before the next scene loads.
#include "game/flow/sceneflow/SceneBase.h"
#include "game/flow/sceneflow/SceneCtrllers.h"
#include "platform/scene/Object.h"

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

// A logic that keeps the controller of its own scene, of type Ctrller; any
// other controller leaves it empty.
template <class Ctrller>
class CtrlledScene : public ISceneBase {
public:
    void OnSceneCtrllerInited(ISceneCtrller* ctrller) override { m_Ctrller = dynamic_cast<Ctrller*>(ctrller); }
    void OnSceneReset() override {}
    void OnSceneTick(float /*deltaTime*/) override {}
    Ctrller* ctrller() const { return m_Ctrller.get(); }

private:
    Hostrun::Handle<Ctrller> m_Ctrller;
};

class SceneHome : public CtrlledScene<SceneHomeCtrller> {
public:
    void OnSceneLoaded(std::span<const Hostrun::Boxed> args) override;
    void OnSceneClean() override;
};

class SceneGame : public CtrlledScene<SceneGameCtrller> {
public:
    void OnSceneLoaded(std::span<const Hostrun::Boxed> args) override;
    void OnSceneClean() override;
};

}  // namespace Tambro::Game
