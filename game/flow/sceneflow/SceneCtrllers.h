#pragma once
// The controllers placed in the home and battle scenes: each tells the scene
// switcher it exists when its scene is built, and drives its modules (none
// yet) through the scene's life. The boot scene's controller does nothing.
#include <memory>
#include <vector>

#include "game/flow/sceneflow/SceneBase.h"
#include "platform/scene/Behaviour.h"

namespace Tambro::Game {

class SceneModulesCtrller : public Hostrun::Behaviour, public ISceneCtrller {
public:
    void RegisterEvts();
    void UnRegisterEvts();
    std::vector<std::shared_ptr<IGameModule>>& modules() { return m_LstModules; }

    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::vector<std::shared_ptr<IGameModule>> m_LstModules;
};

class SceneHomeCtrller : public SceneModulesCtrller {
public:
    void OnCreated() override;
};

class SceneGameCtrller : public SceneModulesCtrller {
public:
    // Registers, then has the battle fit its camera (through IBattleSeam).
    // The touch-gesture cameras have no counterpart here.
    void OnCreated() override;
};

class SceneBootsCtrller : public Hostrun::Behaviour {};

}  // namespace Tambro::Game
