#pragma once
// The rules state of one battle: the power that pays for deployments, the
// enemy rounds with their spawn timer, the kills left in each round, the
// tally of living player units per soldier type with the group cap, the
// coins earned and the events that tell the HUD and the manager what
// happened. BattleData is a normal level; EndlessData and NewPlayData (the
// first-play battle) change its set-up and override its virtual operations.
//
// What a caller must know: every event is sent synchronously, so a spawn
// (OnCreateNewEnemy), a completion (OnGameCompleted) or a power change is
// fully handled by its listeners before the operation that sent it goes on.
// The constructor reads the save record (PlayerInfoMgr::data(), which must
// exist) and the game's tables. Timers count the game-time delta passed to
// Tick. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/flow/tables/TDLevelConfig.h"
#include "game/flow/tables/TDSoldiersConfig.h"

namespace Tambro::Game {

class Basement;
class EnemySolider;
class GameData;
class PlayerSolider;
class SoliderBase;

class BattleData {
public:
    static constexpr int32_t kMaxHp = 1000;
    static constexpr int32_t kMaxPower = 100;
    static constexpr int32_t kStartPower = 10;

    // The set-up of a normal battle at the save record's current level.
    BattleData();
    virtual ~BattleData();
    BattleData(const BattleData&) = delete;
    BattleData& operator=(const BattleData&) = delete;

    // The level row; null only when the level table is empty.
    const TDLevelConfig* config() const { return m_Config; }
    bool isEndless() const { return m_IsEndless; }
    int32_t maxHp() const { return m_MaxHp; }
    int32_t hp() const { return m_Hp; }
    // Clamped to the maximum; at 0 or below 0 and OnGameOver; then
    // OnBasementHpChange [hp, max hp]. The base's real hit points live in
    // its unit: nothing in the game calls this.
    void hp(int32_t value);
    int32_t maxPower() const { return m_MaxPower; }
    int32_t power() const { return m_Power; }
    // Stores min(value, max power), then OnPowerChange [power, max power,
    // round, last round].
    void power(int32_t value);
    // The soldier type the next deployment uses, or null.
    const TDSoldiersConfig* chooseSolider() const { return m_ChooseSolider; }
    const std::vector<std::shared_ptr<PlayerSolider>>& lstPlayerSolier() const { return m_LstPlayerSolier; }
    const std::vector<std::shared_ptr<EnemySolider>>& lstEnemySolier() const { return m_LstEnemySolier; }
    const std::shared_ptr<Basement>& basement() const { return m_Basement; }
    int32_t reward() const { return m_Reward; }
    int32_t passlevel() const { return m_Passlevel; }
    float doublePowerTime() const { return m_DoublePowerTime; }
    int32_t round() const { return m_Round; }
    int32_t maxRound() const { return m_MaxRound; }
    // Groups not yet spawned, per round.
    const std::map<int32_t, std::vector<LevelEnemyInfo>>& dicCanCreateEnemy() const { return m_DicCanCreateEnemy; }
    // Enemy units still to be killed, per round.
    const std::vector<int32_t>& lstAllEnemiesCount() const { return m_LstAllEnemiesCount; }
    // Living player units per admitted soldier type.
    const std::map<int32_t, int32_t>& dicPlayerSolidersCount() const { return m_DicPlayerSolidersCount; }
    int32_t addSoliderMaxCount() const { return m_AddSoliderMaxCount; }
    int32_t powerAdd() const { return m_PowerAdd; }

    // Set by the battle manager (or the first-play timer) once the battle is
    // decided; from then on nothing ticks the rules state.
    bool isGameEnd = false;

    // The row of `id` becomes the choice; an unknown id keeps the old one.
    void ChooseSolider(int32_t id);
    // Keeps the base and gives it the next unit id.
    void CreateBasement(std::shared_ptr<Basement> basement);
    // Whether the chosen type may deploy one more group (admitted, and its
    // groups on the field below its cap). Asked before the power.
    bool CreateSoliderByMaxCount() const;
    // Pays the chosen row's power when there is enough.
    bool CreateSoliderByPower();
    // Registration: the next id, the list; a chosen group's unit counts in
    // the tally of an admitted type and sends OnCreateSolider [type, groups,
    // cap]; an assist unit admits its type and sends nothing.
    void CreatePlayerSolider(std::shared_ptr<PlayerSolider> solider);
    void CreateAssistSolider2(std::shared_ptr<PlayerSolider> solider);
    void CreateEnemySolider(std::shared_ptr<EnemySolider> solider);
    // A player unit of that row died: the tally and OnCreateSolider when
    // the type is admitted. The manager removes the unit.
    void PlayerDeath(const TDSoldiersConfig& config);
    // An enemy of that row, spawned in level `passlevel`, died.
    virtual void EnemyDeath(const TDSoldiersConfig& config, int32_t passlevel);
    // Living player units of every admitted type.
    int32_t GetPlayerSolidersCount() const;
    // Admits a trial soldier type with a tally of 0 (also when it has units).
    void AddTrialDicPlayerSolidersCount(int32_t id);
    // Once per frame while the battle is not decided.
    virtual void Tick(float deltaTime);
    // Double power: a gain of 2 for the rest of the battle.
    virtual void UpgradePowerReset();

    // The manager removes dead units from the lists.
    void RemovePlayerSolider(const SoliderBase& solider);
    void RemoveEnemySolider(const SoliderBase& solider);

    // Groups of `units` living units in formations of `perGroup` each,
    // rounded up.
    static int32_t GroupsOf(int32_t units, int32_t perGroup);

protected:
    // The level row of the set-up.
    void SetConfig(const TDLevelConfig* config);
    // The queues of every round of the row, `m_MaxRound` its last index;
    // with `countKills` also the kills left per round.
    void BuildRounds(bool countKills);
    // Every chosen slot id admitted with 0; the first becomes the choice.
    void AdmitChosen(const GameData& record);
    // The two timers and one power gain (at most one per frame).
    void TickPower(float deltaTime);
    // Whether the spawn timer reached the row's refresh time; it restarts
    // from 0 when it did.
    bool SpawnTimerDue();
    // When the round's queue holds groups: one drawn at random is spawned
    // (OnCreateNewEnemy) and leaves the queue. False when there was none.
    bool SpawnFromQueue();
    // The group cap of a type.
    int32_t CapOf(const TDSoldiersConfig& config) const;
    void SendCreateSolider(const TDSoldiersConfig& config);

    const TDLevelConfig* m_Config = nullptr;
    bool m_IsEndless = false;
    int32_t m_MaxHp = kMaxHp;
    int32_t m_Hp = kMaxHp;
    int32_t m_MaxPower = kMaxPower;
    int32_t m_Power = kStartPower;
    const TDSoldiersConfig* m_ChooseSolider = nullptr;
    std::vector<std::shared_ptr<PlayerSolider>> m_LstPlayerSolier;
    std::vector<std::shared_ptr<EnemySolider>> m_LstEnemySolier;
    std::map<int32_t, std::vector<LevelEnemyInfo>> m_DicCanCreateEnemy;
    std::shared_ptr<Basement> m_Basement;
    int32_t m_Reward = 0;
    int32_t m_Passlevel = 0;
    float m_DoublePowerTime = 0;
    std::vector<int32_t> m_LstAllEnemiesCount;
    float m_ResetPowerTime = 0;
    float m_ResetPowerInterval = 0.5f;
    float m_RefreshEnemyTime = 0;
    int32_t m_EnityIndex = 0;
    int32_t m_Round = 0;
    int32_t m_MaxRound = 1;
    std::map<int32_t, int32_t> m_DicPlayerSolidersCount;
    int32_t m_AddSoliderMaxCount = 0;
    int32_t m_PowerAdd = 1;

private:
    int32_t NextId() { return ++m_EnityIndex; }
};

}  // namespace Tambro::Game
