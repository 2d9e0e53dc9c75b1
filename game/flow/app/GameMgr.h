#pragma once
// The game manager: the actor on "[Game]/GameMgr" that hosts the start-up
// process, the game's modules and the fly-coin pool. Made by the application
// manager's library step: its creation shows the logo; its first frame adds
// the start process.
//
// The start gate: play starts (GameplayMgr::InitGameplay) at the third of
// three completions, in whatever order they come: the logo's show time is
// over, the start process has ended, the SDK start-up sent
// OnPemissionCallBack. Each source completes once. Main thread only.
#include <cstdint>
#include <span>

#include "framework/core/actors/AbstractModuleMgr.h"
#include "framework/core/app/MonoSingleton.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Tambro::Game {

class GameMgr : public Ostra::AbstractModuleMgr {
public:
    static constexpr Ostra::TMonoSingletonAttribute kSingletonAttribute{Ostra::SingletonPath::GameMgr};
    static constexpr int32_t kGateCompletions = 3;

    // The instance; found or made on first use (null while quitting).
    static GameMgr* S();

    // Makes the singleton; nothing else.
    void Init() {}
    // "Init[GameMgr]", then the tall-screen fit.
    void InitGameMgr();
    // A screen taller than twice its width moves the panel root's top edge
    // down 60 units.
    static void AppropriateLongScreen();
    void ShowLogoPanel();

    void OnLogoPanelFinish();
    void OnStartProcessFinish();
    void OnPemissionCallBack(int32_t key, std::span<const Hostrun::Boxed> args);
    void TryStartGameplay();
    int32_t gameplayInitSchedule() const { return m_GameplayInitSchedule; }

    void OnSingletonInit();

protected:
    void OnActorAwake() override;
    void OnActorStart() override;
    void OnActorDestroy() override;

private:
    static inline Hostrun::Handle<GameMgr> s_Instance;
    int32_t m_GameplayInitSchedule = 0;
    bool m_PermissionRegistered = false;
};

}  // namespace Tambro::Game
