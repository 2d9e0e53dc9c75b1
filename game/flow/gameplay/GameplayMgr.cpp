/*
 * Carries the game from the language check into running play, then answers timers and application
 * events. InitGameplay either stops at the loading panel or calls StartGameplay, which makes the
 * save record's manager before the steps that read the record. After that two repeating timers
 * drive the play-time record and the offline check, while pause, focus and quit arrive over the
 * event bus. Disk writes go through SaveRecord. The shared state is the record behind
 * PlayerInfoMgr::data(), which the methods here check for null, and OnDestroyed takes back the
 * listeners and the link.
 */
#include "game/flow/gameplay/GameplayMgr.h"

#include <exception>
#include <memory>

#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "game/flow/app/GameMgr.h"
#include "framework/ui/audio/AudioMgr.h"
#include "framework/ui/audio/SoundButton.h"
#include "framework/core/bigint/BigInteger.h"
#include "platform/device/Device.h"
#include "framework/core/events/EventSystem.h"
#include "game/flow/sceneflow/BattleSeam.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/flow/gameplay/FlyCoinPool.h"
#include "game/flow/gameplay/GameSounds.h"
#include "framework/data/i18n/I18Mgr.h"
#include "game/flow/ids/UIID.h"
#include "framework/core/log/Log.h"
#include "framework/core/math/RandomHelper.h"
#include "game/flow/modules/ConstType.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/data/resources/ResLoader.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "platform/scene/World.h"
#include "framework/data/tables/TDConst.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "platform/text/Text.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/core/time/Timer.h"
#include "game/flow/tutorial/TutorialSeam.h"

namespace Tambro::Game {

namespace {

// Register and UnRegister both build their listener through these helpers, so the two name the
// same method and object.
Ostra::OnEvent PauseListener(GameplayMgr* m) {
    return Ostra::OnEvent::Bind<&GameplayMgr::OnGamePauseChange>(m);
}
Ostra::OnEvent FocusListener(GameplayMgr* m) {
    return Ostra::OnEvent::Bind<&GameplayMgr::OnGameFocusChange>(m);
}
Ostra::OnEvent QuitListener(GameplayMgr* m) {
    return Ostra::OnEvent::Bind<&GameplayMgr::OnGameQuit>(m);
}

}  // namespace

GameplayMgr::GameplayMgr()
    : m_IsCheating(buildSettings.isCheating),
      m_IsTesting(buildSettings.isTesting),
      m_CustomLanguage(buildSettings.customLanguage) {}

// Defined here, where PlayerInfoMgr is a complete type; the header just declares it, and the
// unique_ptr could not delete it there.
GameplayMgr::~GameplayMgr() = default;

void GameplayMgr::InitGameplay() {
    if (Hostrun::World* world = Hostrun::World::Current()) world->input().multiTouchEnabled(false);
    Ostra::I18Mgr& i18n = Ostra::I18Mgr::S();
    i18n.SwitchLanguage(m_CustomLanguage);
    // Read back from the language manager, so the check judges the language in force after the
    // switch, not the one asked for.
    const int32_t language = i18n.language();
    if (language == kChinese || language == kChineseSimplified) {
        Ostra::UIMgr::S()->OpenTopPanel(UIID::LoadingPanel);
        return;
    }
    StartGameplay();
}

void GameplayMgr::StartGameplay() {
    Ostra::UIMgr::S()->ClosePanelAsUIID(UIID::LogoPanel);
    if (!m_ResLoader) m_ResLoader = Ostra::ResLoader::Allocate("GameplayMgr");
    // The link is set before the record's manager is made, so the record can reach this object
    // from its first moment.
    PlayerInfoMgr::SetGameplay(this);
    m_PlayInfoMgr = std::make_unique<PlayerInfoMgr>();

    Ostra::EventSystem& bus = Ostra::EventSystem::S();
    bus.Register(Ostra::EngineEventID::OnApplicationPauseChange, PauseListener(this));
    bus.Register(Ostra::EngineEventID::OnApplicationFocusChange, FocusListener(this));
    bus.Register(Ostra::EngineEventID::OnApplicationQuit, QuitListener(this));
    // Remembers that there is something to unregister; a start stopped by its language never gets
    // here.
    m_EventsRegistered = true;

    // Needs the record: without data OnGameTimeRecord returns at once and the first play time
    // would go unrecorded until the timer's first beat.
    CheckTimeReward(false);
    InitAudio();
    InitGamePool();
    PopupHints::Init();
    SceneLogicMgr::S()->Init();
    ResetCommomAnalysisData();
    // Runs on scaled game time, so a paused game makes no checks, unlike the play-time timer,
    // which follows real time. The -1 makes it repeat without end.
    m_NetworkTimer = Ostra::Timer::S()->Post2Scale(
        Ostra::Run<int>(Hostrun::Guarded(this, &GameplayMgr::CheckOfflinePanelShow)), kNetworkCheckSeconds, -1);
}

void GameplayMgr::CheckTimeReward(bool isPauseCheck) {
    // Resuming passes true and so starts nothing; another StartTimeRecord would add a second
    // repeating timer beside the first.
    if (!isPauseCheck) StartTimeRecord();
}

void GameplayMgr::StartTimeRecord() {
    // Called directly for the first record, as the timer first fires a full period later.
    OnGameTimeRecord(0);
    m_GameplayTimer =
        Ostra::Timer::S()->Post2Really(Ostra::Run<int>(Hostrun::Guarded(this, &GameplayMgr::OnGameTimeRecord)),
                                       kTimeRecordSeconds, -1);
}

void GameplayMgr::OnGameTimeRecord(int /*count*/) {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return;
    data->SetLastPlayTime(Ostra::CustomExtensions::GetTimeStamp());
    // Runs with each record, so a game left open gets its daily check as well, not just a fresh
    // start.
    data->ResetDailyParams();
    SaveRecord();
}

void GameplayMgr::SaveRecord() {
    // An exception must not leave here: the callers are timer and event callbacks, and a failed
    // write should not stop the game.
    try {
        PlayerInfoMgr::Save(false);
    } catch (const std::exception& e) {
        Ostra::Log::e("Saving the player's record failed: {0}", e.what());
    }
}

void GameplayMgr::InitAudio() {
    PlayBGM("BGM", 1);
    Ostra::SoundButton::defaultClickSound(SoundRes(Ostra::TDConstTable::QueryString(ConstType::SOUND_DEFAULT_BUTTON, "")));
}

void GameplayMgr::PlayBGM(std::string_view name, float volume) {
    Ostra::AudioMgr* audio = Ostra::AudioMgr::S();
    audio->PlayBg(SoundRes(name), true, nullptr, -1);
    // The volume belongs to a playing sound's id, so it can be set only after PlayBg has started
    // the music.
    audio->SetVolume(audio->GetBGID(), volume);
}

void GameplayMgr::PlayTokenSound() {
    // The upper bound is exclusive, so the draw picks audio_coinsget1, 2 or 3.
    Ostra::AudioMgr::S()->PlaySound(
        SoundRes(Hostrun::Text::Format("audio_coinsget{0}", Ostra::RandomHelper::Range(1, 4))), false, nullptr, -1);
}

void GameplayMgr::InitGamePool() {
    if (IBattleSeam* battle = IBattleSeam::Installed()) battle->InitEffectControl();
    GameMgr* game = GameMgr::S();
    if (!game) return;
    // The pool lives on the game manager's scenit, and this class keeps just a handle. If the pool
    // is missing or its template did not load, SpawnFlyCoin returns null, so callers must be ready
    // for that.
    FlyCoinPool* pool = game->scenit()->AddBehaviour<FlyCoinPool>();
    m_FlyCoinPool = pool;
    pool->Build(FlyCoinPool::kFlyCoinTemplate, kFlyCoinPreload);
}

Hostrun::Scenit* GameplayMgr::SpawnFlyCoin(Hostrun::Vec3 position, Hostrun::Quat rotation, Hostrun::Scenit* parent,
                                           bool worldPositionStays) {
    FlyCoinPool* pool = m_FlyCoinPool.get();
    return pool ? pool->Spawn(position, rotation, parent, worldPositionStays) : nullptr;
}

void GameplayMgr::RecycleCoin(Hostrun::Scenit* coin, float delay) {
    if (FlyCoinPool* pool = m_FlyCoinPool.get()) pool->Recycle(coin, delay);
}

void GameplayMgr::RecycleAllCoin() {
    if (FlyCoinPool* pool = m_FlyCoinPool.get()) pool->RecycleAll();
}

void GameplayMgr::CheckOfflinePanelShow(int /*count*/) {
    const bool online = CheckisOnline();
    // Acts only when the network state and the flag disagree, so the panel opens once per outage
    // and closes once after it, however many checks run meanwhile. An outage that begins and ends
    // between two checks goes unnoticed.
    if (!online && !m_IsOfflinePanelShowing) {
        Ostra::UIMgr::S()->OpenTopPanel(UIID::OfflinePanel);
        m_IsOfflinePanelShowing = true;
    } else if (online && m_IsOfflinePanelShowing) {
        Ostra::UIMgr::S()->ClosePanelAsUIID(UIID::OfflinePanel);
        m_IsOfflinePanelShowing = false;
    }
}

bool GameplayMgr::CheckisOnline() {
    return Hostrun::Device::internetReachability() != Hostrun::NetworkReachability::NotReachable;
}

bool GameplayMgr::IsSoliderCanUnlock(int32_t id) const {
    GameData* data = PlayerInfoMgr::data();
    const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(id);
    if (!data || !row) return false;
    switch (row->unlockType()) {
        // currentLevel is the level being played, so one less is the number passed: with a
        // progress of 5, level 6 gives 5 >= 5 and unlocks, level 5 gives 4 and does not.
        // endlessLevel below is counted the same way, while coins and play days are compared as
        // they are.
        case 1: return data->currentLevel - 1 >= row->unlockProgress();
        case 2: return data->GetCoins() >= Ostra::BigInteger(row->unlockProgress());
        case 3: return data->playDays >= row->unlockProgress();
        case 4: return data->endlessLevel - 1 >= row->unlockProgress();
        default: return false;  // rewarded videos, or unknown
    }
}

bool GameplayMgr::HasSoliderCanUnlock() const {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return false;
    for (const SolidersSaveData& s : data->solidersDatas.saveDatas) {
        // Entries that are not soldiers, or are unlocked already, are skipped before the table is
        // searched.
        if (!s.isSolider || s.isUnlock) continue;
        const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(s.id);
        if (row && row->stage() == data->curStage && IsSoliderCanUnlock(s.id)) return true;
    }
    return false;
}

void GameplayMgr::CleanAndChooseNewStageSolider() {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return;
    SolidersSaveDatas& soliders = data->solidersDatas;
    std::vector<int32_t>& chosen = soliders.chooseSoliders;
    // The sign-in soldier is always last, so this leaves it alone or nothing.
    const size_t n = chosen.size();
    // The pass count is fixed beforehand because chosen shrinks as it goes. From [41, 42, 1000]
    // two passes erase 41 and 42, and the third finds the sign-in soldier in front and leaves it.
    for (size_t i = 0; i < n && !chosen.empty(); ++i)
        if (chosen.front() != SolidersSaveDatas::kSignInSolider) chosen.erase(chosen.begin());
    int32_t index = 0;
    for (const SolidersSaveData& s : soliders.saveDatas) {
        // At most three slots are filled, in the order of the saved entries. With fewer unlocked
        // soldiers of the stage, fewer slots are filled.
        if (index == 3) break;
        if (!s.isSolider || !s.isUnlock) continue;
        const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(s.id);
        // index advances only for a soldier that is taken, so the slots are filled without gaps.
        // Slot 0 replaces a sign-in soldier left by the cleaning.
        if (row && row->stage() == data->curStage) soliders.ChosseSolider(index++, s.id);
    }
}

#pragma GCC diagnostic push
// GCC 12 takes the boxed texts moved into the map for values read before
// they are set: a false -Wmaybe-uninitialized of std::variant's move at -O2.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void GameplayMgr::ResetCommomAnalysisData() {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return;
    // A new map is made each time and handed over whole, so the values are a snapshot and this
    // method must run again after they change. All are sent as text, the numbers too.
    auto common = std::make_shared<Ostra::EventValueMap>();
    auto& m = *common;
    m["player_level"] = Hostrun::Boxed(std::to_string(data->currentLevel));
    m["player_coins"] = Hostrun::Boxed(data->GetCoins().ToString());
    m["player_diamonds"] = Hostrun::Boxed(std::to_string(data->GetDiamond()));
    m["player_hp"] = Hostrun::Boxed(std::to_string(data->hpLevel));
    m["player_atk"] = Hostrun::Boxed(std::to_string(data->atkLevel));
    m["player_soliders"] = Hostrun::Boxed(std::to_string(data->countLevel));
    Ostra::DataAnalysisMgr::S()->SetCommonData(std::move(common));
}
#pragma GCC diagnostic pop

void GameplayMgr::OnSoliderUnlock(int32_t id, const TDSoldiersConfig* row) {
    // The row is passed by reference, not copied, so it must outlive the panel's use of it. A null
    // row becomes an empty argument.
    Hostrun::Boxed rowArg = row ? Hostrun::Boxed::Of(std::cref(*row)) : Hostrun::Boxed();
    Ostra::UIMgr::S()->OpenTopPanel(UIID::SoliderTipsPanel, nullptr, {rowArg, Hostrun::Boxed(true)});
    Ostra::DataAnalysisMgr::S()->CustomEvent("unlock_solider", Hostrun::Boxed(std::to_string(id)));
}

void GameplayMgr::OnGamePauseChange(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    // A missing argument counts as not paused.
    const bool paused = !args.empty() && args[0].As<bool>(false);
    if (paused) return;
    Ostra::Log::i("Game Unpause.");
    CheckTimeReward(true);
}

void GameplayMgr::OnGameFocusChange(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    // A missing argument counts as focus lost, which leads to a save rather than skipping one.
    const bool focused = !args.empty() && args[0].As<bool>(false);
    if (!focused) SaveRecord();
}

void GameplayMgr::OnGameQuit(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) { SaveRecord(); }

void GameplayMgr::OnDestroyed() {
    if (m_EventsRegistered) {
        Ostra::EventSystem& bus = Ostra::EventSystem::S();
        bus.UnRegister(Ostra::EngineEventID::OnApplicationPauseChange, PauseListener(this));
        bus.UnRegister(Ostra::EngineEventID::OnApplicationFocusChange, FocusListener(this));
        bus.UnRegister(Ostra::EngineEventID::OnApplicationQuit, QuitListener(this));
        m_EventsRegistered = false;
    }
    // Clears the link only while it still points here, so a manager that has since taken over
    // keeps its own.
    if (PlayerInfoMgr::gameplay() == this) PlayerInfoMgr::SetGameplay(nullptr);
    m_PlayInfoMgr.reset();
    if (m_ResLoader) m_ResLoader->Recycle2Cache();
    m_ResLoader = nullptr;
}

}  // namespace Tambro::Game
