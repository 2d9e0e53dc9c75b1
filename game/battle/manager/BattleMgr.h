#pragma once
// One battle: the scene flow calls Init when the battle scene has loaded and
// Clean before it leaves. In between the manager ticks the rules state, then
// every player unit, then every enemy unit, once per frame (game-time delta);
// turns the HUD's, the level box's and the rules state's events into spawned
// groups; removes dead units; decides the end (result panels, the first-play
// ending); and answers the target queries of units and projectiles.
//
// What a caller must know: everything happens inside synchronous events, so
// a deployment, a spawn or a death is complete (units registered, lists
// changed, panels opened) when the event's send returns. Target queries
// see only units that have marched in (SoliderData::isInit), compare full
// 3-D distances of the units' models, and scan the lists in creation order.
// The two 1.45 s delays of the endings count real time; assist groups wait
// in game time. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Routine.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "game/flow/tables/TDSoldiersConfig.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class BattleData;
class EnemySolider;
class SoliderBase;

class BattleMgr : public Ostra::TMonoSingleton<BattleMgr> {
public:
    static constexpr float kTipsInterval = 2;
    static constexpr float kEndingDelay = 1.45f;
    static constexpr float kAssistInterval = 0.5f;
    static constexpr float kMeleeReach = 1.0f;

    ~BattleMgr() override;

    // The loader of every battle asset, from Init to Clean; else null.
    static Ostra::ResLoader* resLoader() { return m_BattleLoader; }
    // The rules state, from Init to Clean; else null.
    BattleData* data() const { return m_Data.get(); }
    float showMaxTipsTime() const { return m_ShowMaxTipsTime; }

    // Starts a battle: the rules state (first-play for a new player, else
    // endless or normal), the background, the base (unit id 1), then the
    // event handlers. Refused, with an error, without a save record.
    void Init(bool isEndless);
    // Ends it: the loader and every pooled instance released, every unit
    // cleaned, the handlers and pending assist groups stopped, the rules
    // state dropped. The units' scenits are the manager's children and go
    // with its scenit.
    void Clean();

    void OnFrame() override;
    void OnDestroyed() override;

    // Target queries (see above). Ties go to the earliest unit; random picks
    // draw RandomHelper::Range(0, n).
    std::shared_ptr<EnemySolider> GetNearestEnemySolider(Hostrun::Vec3 centre) const;
    // Among the melee enemies, else among all; the centre is not used.
    std::shared_ptr<EnemySolider> GetRandomEnemySolider(Hostrun::Vec3 centre) const;
    // The base when no player unit is a candidate.
    std::shared_ptr<SoliderBase> GetNearestPlayerSolider(Hostrun::Vec3 centre) const;
    std::shared_ptr<SoliderBase> GetRandomPlayerSolider(Hostrun::Vec3 centre) const;
    std::vector<std::shared_ptr<EnemySolider>> GetEnemySolidersRange(Hostrun::Vec3 centre, float radius) const;
    // With no player unit in reach and none living, the base when in reach.
    std::vector<std::shared_ptr<SoliderBase>> GetPlayerSolidersRange(Hostrun::Vec3 centre, float radius) const;
    // One in reach: it; several: a random one, melee first.
    std::shared_ptr<EnemySolider> GetEnemySolidersRangeNearest(Hostrun::Vec3 centre, float radius) const;
    // The nearest in reach, the base by the rule of GetPlayerSolidersRange.
    std::shared_ptr<SoliderBase> GetPlayerSolidersRangeNearest(Hostrun::Vec3 centre, float radius) const;

    // The assist routine: one group 0.5 s (game time) after each start,
    // another start while fewer than `num` came (at least one group).
    Hostrun::Routine StartCreateAssist(int32_t id, const TDSoldiersConfig* config, int32_t num, int32_t curNum);
    // One assist group with its lane marker: no cap, no power, no event.
    void CreateAssistSolider(int32_t id, const TDSoldiersConfig* config);
    // The first-play ending (only while the save record says new player):
    // the hints closed, the player no longer new with soldier 0 as the only
    // choice, the kill-all effect, and 1.45 s of real time later every
    // player unit dies and the intro comic opens.
    void OverNewPlayerGame();

    // Event handlers, registered by Init.
    virtual void OnSoliderDeath(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnChooseNextSolider(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnCreateNewEnemy(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnGameCompleted(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnEndlessGiveUp(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnDoublePower(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnKillAllEnemies(int32_t eventID, std::span<const Hostrun::Boxed> args);
    void OnCreateAssistSolider(int32_t eventID, std::span<const Hostrun::Boxed> args);

private:
    enum class Side { Player, Assist, Enemy };

    void RegisterEvents();
    void UnRegisterEvents();
    // A group of `config` in formation `shape` on its side; the lane height
    // before the slot shift. False when the formation did not load.
    bool SpawnGroup(Side side, const TDSoldiersConfig& config, int32_t shape, int32_t enemyLv, float& lane);
    void PlaceTipsLine(float lane);
    // The base fell: the endless result, else a defeat.
    void DecideByBase();
    // Marks the battle decided; the first-play level goes to its own ending,
    // any other opens `result` with `args`.
    void Decide(UIID result, std::vector<Hostrun::Boxed> args);
    // `call` 1.45 s of real time from now, hosted on the timer's component,
    // skipped when this battle is over by then.
    void AfterEndingDelay(std::function<void(BattleData&)> call);

    static inline Ostra::ResLoader* m_BattleLoader = nullptr;
    std::unique_ptr<BattleData> m_Data;
    float m_ShowMaxTipsTime = 0;
    bool m_Registered = false;
    // Counts Inits, so a delayed ending knows its own battle.
    uint64_t m_Battle = 0;
};

}  // namespace Tambro::Game
