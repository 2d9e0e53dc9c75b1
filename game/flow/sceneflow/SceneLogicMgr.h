#pragma once
// The scene switcher: changes between the boot, home and battle scenes behind
// the loading panel, and tells each scene's logic when its scene is loaded,
// every frame, and when it is left.
//
// A change (ChangeScene) opens the loading panel and, once it is open, waits
// 0.5 s of game time, cleans the current scene's logic and loads the new
// scene over frames with its activation held. A counter climbs 2 a frame but
// never more than 2 past the load's progress in percent (100 from 85 %); the
// activation is allowed only once it has passed 100, so a change takes at
// least 0.5 s plus 52 frames even when the scene loads at once. When the
// scene is active the switcher is idle again and the new logic's
// OnSceneLoaded runs (it may ask for the next change). A change asked while
// one runs is dropped; a load that never reaches 85 % never activates.
// Main thread only.
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "game/flow/sceneflow/SceneBase.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Routine.h"

namespace Tambro::Game {

// The counter of one change: a frame's step with the load's progress (0 to
// 1) answers whether the activation may now be allowed.
struct SceneLoadCounter {
    // Progress from which the load counts as complete.
    static constexpr float kLoadedProgress = 0.85f;
    static constexpr int kStep = 2;
    int counter = 0;
    bool Step(float progress);
};

class SceneLogicMgr : public Ostra::TMonoSingleton<SceneLogicMgr> {
public:
    using Args = std::vector<Hostrun::Boxed>;
    static constexpr float kCleanDelay = 0.5f;

    SceneLogicMgr();
    ~SceneLogicMgr() override;
    // Logics are not copied.
    SceneLogicMgr(const SceneLogicMgr&) = delete;

    // Registers the three logics and runs the boot logic. Once.
    void Init();
    void ChangeScene(SceneEnum type, bool additive = false, Args args = {});
    // The current and last values change; a value without a logic leaves the
    // current logic as it is and calls nothing.
    void DoSceneLogic(SceneEnum type, std::span<const Hostrun::Boxed> args);
    void RegisterSceneCtrller(ISceneCtrller* ctrller, SceneEnum type);
    void CleanCurrentScene();
    void TickSceneLogic(float deltaTime);

    SceneEnum CurSceneEnum() const { return m_CurSceneEnum; }
    SceneEnum LastSceneEnum() const { return m_LastSceneEnum; }
    ISceneBase* CurScene() const { return m_CurScene; }
    bool loading() const { return m_Loading; }

    void OnFrame() override;

private:
    Hostrun::Routine LoadScene(SceneEnum type, bool additive, Args args);

    SceneEnum m_CurSceneEnum = SceneEnum::Boots;
    SceneEnum m_LastSceneEnum = SceneEnum::Boots;
    ISceneBase* m_CurScene = nullptr;
    std::map<SceneEnum, std::unique_ptr<ISceneBase>> m_DicScenes;
    bool m_GameStarted = false;
    bool m_Loading = false;
};

}  // namespace Tambro::Game
