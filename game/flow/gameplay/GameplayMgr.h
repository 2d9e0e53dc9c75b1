#pragma once
// The game's top manager once the start gate has opened (InitGameplay, once).
// It sets the game's language and refuses to go on in Chinese (6) or Chinese
// Simplified (40): the loading panel then stays over the logo for good and
// nothing else starts, the save record included. Otherwise it closes the
// logo, loads the player's save record, records the play time at once and
// every 60 s of real time, starts the music, the fly-coin pool and the scene
// flow, saves a changed record on focus loss and at quit, and checks every
// 2 s of game time whether the offline notice must open or close.
//
// It is the save record's link to the game (IRecordGameplay): the testing
// switch, the stage fix-up of the deployment slots, the common analytics
// properties and the values the home screen shares with the record.
//
// The three switches are settings of the build (buildSettings), read when
// the manager is made. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "game/flow/save/IRecordGameplay.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class FlyCoinPool;
class PlayerInfoMgr;

struct GameplaySettings {
    // The language the game switches to at every start (English).
    int32_t customLanguage = 10;
    bool isTesting = false;
    bool isCheating = false;
};

class GameplayMgr : public Ostra::TMonoSingleton<GameplayMgr>, public IRecordGameplay {
public:
    static constexpr int32_t kChinese = 6;
    static constexpr int32_t kChineseSimplified = 40;
    static constexpr float kTimeRecordSeconds = 60;
    static constexpr float kNetworkCheckSeconds = 2;
    static constexpr int kFlyCoinPreload = 10;

    // The build's switches; tests change them before the manager is made.
    static inline GameplaySettings buildSettings;

    GameplayMgr();
    ~GameplayMgr() override;
    GameplayMgr(const GameplayMgr&) = delete;

    void InitGameplay();
    void StartGameplay();
    void CheckTimeReward(bool isPauseCheck);
    void StartTimeRecord();
    void OnGameTimeRecord(int count);
    void InitAudio();
    void PlayBGM(std::string_view name, float volume);
    void PlayTokenSound();
    void InitGamePool();
    Hostrun::Scenit* SpawnFlyCoin(Hostrun::Vec3 position, Hostrun::Quat rotation, Hostrun::Scenit* parent,
                                  bool worldPositionStays);
    void RecycleCoin(Hostrun::Scenit* coin, float delay);
    void RecycleAllCoin();
    void CheckOfflinePanelShow(int count = 0);
    static bool CheckisOnline();
    void PlayOffTimeInter() {}
    bool HasSoliderCanUnlock() const;
    bool IsSoliderCanUnlock(int32_t id) const;

    // IRecordGameplay
    bool isTesting() const override { return m_IsTesting; }
    void ResetCommomAnalysisData() override;
    void CleanAndChooseNewStageSolider() override;
    void SetLastStageProgressValue(float value) override { lastStageProgressValue = value; }
    void SetCanPlayStageUpgradeAnim(bool value) override { canPlayStageUpgradeAnim = value; }
    void OnSoliderUnlock(int32_t id, const TDSoldiersConfig* row) override;

    bool isCheating() const { return m_IsCheating; }
    int32_t customLanguage() const { return m_CustomLanguage; }
    bool isPlaying() const { return m_IsPlaying; }
    void isPlaying(bool playing) { m_IsPlaying = playing; }
    bool isOfflinePanelShowing() const { return m_IsOfflinePanelShowing; }
    // Set once play has started (not in a stopped, Chinese start).
    bool gameplayStarted() const { return static_cast<bool>(m_PlayInfoMgr); }
    Ostra::ResLoader* resLoader() const { return m_ResLoader; }
    FlyCoinPool* flyCoinPool() const { return m_FlyCoinPool.get(); }

    bool canPlayStageUpgradeAnim = false;
    float lastStageProgressValue = 0;

    void OnGamePauseChange(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnGameFocusChange(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnGameQuit(int32_t key, std::span<const Hostrun::Boxed> args);

    void OnDestroyed() override;

private:
    // Writes the record when dirty; a failed write is logged and the record
    // stays dirty for the next occasion.
    static void SaveRecord();

    std::unique_ptr<PlayerInfoMgr> m_PlayInfoMgr;
    Ostra::ResLoader* m_ResLoader = nullptr;
    int32_t m_GameplayTimer = 0;
    int32_t m_NetworkTimer = 0;
    bool m_IsPlaying = false;
    bool m_IsCheating;
    bool m_IsTesting;
    int32_t m_CustomLanguage;
    Hostrun::Handle<FlyCoinPool> m_FlyCoinPool;
    bool m_IsOfflinePanelShowing = false;
    bool m_EventsRegistered = false;
};

}  // namespace Tambro::Game
