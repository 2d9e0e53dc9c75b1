/*
 * Runs one scene change at a time as a routine spread over frames. ChangeScene raises the loading
 * flag and opens the loading panel, whose callback starts LoadScene; that cleans the old logic,
 * loads the scene and ends in DoSceneLogic, which makes the new logic current. Init must come
 * first, because it fills the map that the scene lookups use.
 */
#include "game/flow/sceneflow/SceneLogicMgr.h"

#include <string>

#include "platform/assets/SceneRequest.h"
#include "game/flow/sceneflow/SceneLogics.h"
#include "game/flow/ids/UIID.h"
#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

// At full progress the counter goes from 0 to 102 in 51 steps of 2, and the 52nd step answers
// true. Stuck at 0.5 it stops at 52, because the target 50 is then below it but is not 100.
bool SceneLoadCounter::Step(float progress) {
    const int target = progress >= kLoadedProgress ? 100 : static_cast<int>(progress * 100);
    if (target >= counter) {
        counter += kStep;
        return false;
    }
    return target == 100;
}

SceneLogicMgr::SceneLogicMgr() = default;
SceneLogicMgr::~SceneLogicMgr() = default;

void SceneLogicMgr::Init() {
    m_DicScenes[SceneEnum::Boots] = std::make_unique<SceneBoots>();
    m_DicScenes[SceneEnum::Home] = std::make_unique<SceneHome>();
    m_DicScenes[SceneEnum::Game] = std::make_unique<SceneGame>();
    m_GameStarted = false;
    m_CurSceneEnum = SceneEnum::Boots;
    DoSceneLogic(SceneEnum::Boots, {});
}

void SceneLogicMgr::ChangeScene(SceneEnum type, bool additive, Args args) {
    if (m_Loading) return;
    // Set before the panel opens, so a second request is dropped even while the panel is still
    // opening.
    m_Loading = true;
    Ostra::UIMgr::S()->OpenTopPanel(
        UIID::LoadingPanel,
        Ostra::UIMgr::OpenCallback(Hostrun::Guarded(
            this, [type, additive, args = std::move(args)](SceneLogicMgr& mgr, Ostra::AbstractPanel*) {
                mgr.StartRoutine(mgr.LoadScene(type, additive, args));
            })));
}

// Takes its arguments by value because they must outlive the call: DoSceneLogic gets a span over
// args many frames later.
Hostrun::Routine SceneLogicMgr::LoadScene(SceneEnum type, bool additive, Args args) {
    co_await Hostrun::WaitSeconds(kCleanDelay);
    CleanCurrentScene();
    SceneLoadCounter counter;
    const std::string name(SceneName(type));
    std::string error;
    std::shared_ptr<Hostrun::SceneRequest> load = Hostrun::Scenes::LoadAsync(
        name, additive ? Hostrun::SceneLoadMode::Additive : Hostrun::SceneLoadMode::Single, &error);
    if (!load) {
        // A scene missing from the package: nothing to wait for.
        Ostra::Log::e("ChangeScene to {0} failed: {1}", name, error);
        m_Loading = false;
        co_return;
    }
    load->allowSceneActivation(false);
    for (;;) {
        if (load->isDone()) {
            // Cleared first, or a ChangeScene made from the new logic's OnSceneLoaded would be
            // dropped.
            m_Loading = false;
            DoSceneLogic(type, args);
            co_return;
        }
        if (counter.Step(load->progress())) load->allowSceneActivation(true);
        co_await Hostrun::NextFrame();
    }
}

void SceneLogicMgr::DoSceneLogic(SceneEnum type, std::span<const Hostrun::Boxed> args) {
    m_LastSceneEnum = m_CurSceneEnum;
    m_CurSceneEnum = type;
    auto it = m_DicScenes.find(type);
    if (it == m_DicScenes.end()) return;
    m_CurScene = it->second.get();
    m_CurScene->OnSceneLoaded(args);
}

// Goes by type and not to the current logic, because a controller announces itself while the
// previous scene's logic is still current.
void SceneLogicMgr::RegisterSceneCtrller(ISceneCtrller* ctrller, SceneEnum type) {
    if (auto it = m_DicScenes.find(type); it != m_DicScenes.end()) it->second->OnSceneCtrllerInited(ctrller);
}

void SceneLogicMgr::CleanCurrentScene() {
    if (m_CurScene) m_CurScene->OnSceneClean();
}

void SceneLogicMgr::TickSceneLogic(float deltaTime) {
    if (m_CurScene) m_CurScene->OnSceneTick(deltaTime);
}

void SceneLogicMgr::OnFrame() { TickSceneLogic(Hostrun::Clock::DeltaTime()); }

}  // namespace Tambro::Game
