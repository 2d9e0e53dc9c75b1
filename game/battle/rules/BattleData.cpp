/*
 * Holds the running state of one battle: base health, power, the living units of both sides, and
 * the enemy rounds with the kills each still needs. Construction reads the save record and the
 * level config; after that Tick drives time, refilling power and asking for enemies.
 * SpawnFromQueue announces an entry by event, and CreateEnemySolider files a finished unit.
 * EnemyDeath counts down the current round and advances m_Round, which picks the queue that later
 * spawns draw from.
 */
#include "game/battle/rules/BattleData.h"

#include <algorithm>

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "framework/core/math/RandomHelper.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/tables/TDShape.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"

namespace Tambro::Game {

namespace {

using Hostrun::Boxed;

int32_t ShapeCount(int32_t shape) {
    const TDShape* row = TDShapeTable::GetData(shape);
    return row ? row->count() : 0;
}

int32_t MaxAddOf(int32_t countLevel) {
    const TDUpgradeMaxConfig* row = TDUpgradeMaxConfigTable::GetData(countLevel);
    return row ? row->maxAdd() : 0;
}

template <class List>
void RemoveUnit(List& list, const SoliderBase& unit) {
    // Units match by address, and at most one entry is erased; a unit not in the list changes
    // nothing.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == &unit; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

BattleData::BattleData() {
    // The save record must be loaded before a battle is built, as it is dereferenced here. The
    // config comes next because BuildRounds reads it.
    const GameData& record = *PlayerInfoMgr::data();
    SetConfig(TDLevelConfigTable::GetDataBySaveData(record.currentLevel));
    m_Passlevel = record.currentLevel;
    m_AddSoliderMaxCount = MaxAddOf(record.countLevel);
    BuildRounds(true);
    AdmitChosen(record);
}

BattleData::~BattleData() = default;

void BattleData::SetConfig(const TDLevelConfig* config) {
    m_Config = config;
    // The timer starts at a full interval, so the first Tick already finds a spawn due.
    m_RefreshEnemyTime = config ? config->refreshTime() : 0;
}

void BattleData::BuildRounds(bool countKills) {
    m_DicCanCreateEnemy.clear();
    m_LstAllEnemiesCount.clear();
    m_Round = 0;
    if (!m_Config) return;
    const auto& rounds = m_Config->lstEnemy();
    m_LstAllEnemiesCount.reserve(rounds.size());
    for (size_t r = 0; r < rounds.size(); ++r) {
        m_MaxRound = static_cast<int32_t>(r);
        m_DicCanCreateEnemy[m_MaxRound] = rounds[r];
        // Without kill counts the list stays empty, and EnemyDeath then only adds rewards and
        // never advances the round.
        if (!countKills) continue;
        int32_t kills = 0;
        // Each entry is a whole formation, so it adds its shape's unit count: two entries of 3 and
        // 4 units need 7 kills.
        for (const LevelEnemyInfo& entry : rounds[r]) kills += ShapeCount(entry.shape);
        m_LstAllEnemiesCount.push_back(kills);
    }
}

void BattleData::AdmitChosen(const GameData& record) {
    m_DicPlayerSolidersCount.clear();
    const std::vector<int32_t>& chosen = record.solidersDatas.chooseSoliders;
    // The keys of this map are the kinds the player may create; CreateSoliderByMaxCount refuses a
    // kind without one.
    for (int32_t id : chosen) m_DicPlayerSolidersCount[id] = 0;
    if (!chosen.empty()) ChooseSolider(chosen.front());
}

void BattleData::hp(int32_t value) {
    m_Hp = std::min(value, m_MaxHp);
    if (m_Hp <= 0) {
        m_Hp = 0;
        // Game over goes out before the health event, with m_Hp already set to 0.
        Ostra::EventSystem::S().Send(EventID::OnGameOver);
    }
    Ostra::EventSystem::S().Send(EventID::OnBasementHpChange, {Boxed(m_Hp), Boxed(m_MaxHp)});
}

void BattleData::power(int32_t value) {
    m_Power = std::min(value, m_MaxPower);
    // The round numbers travel with the power, so listeners also receive the round on every power
    // change.
    Ostra::EventSystem::S().Send(EventID::OnPowerChange,
                                 {Boxed(m_Power), Boxed(m_MaxPower), Boxed(m_Round), Boxed(m_MaxRound)});
}

void BattleData::ChooseSolider(int32_t id) {
    // An id without a config row leaves the previous choice in place.
    if (const TDSoldiersConfig* row = TDSoldiersConfigTable::GetData(id)) m_ChooseSolider = row;
}

void BattleData::CreateBasement(std::shared_ptr<Basement> basement) {
    m_Basement = std::move(basement);
    if (m_Basement) m_Basement->SetId(NextId());
}

int32_t BattleData::GroupsOf(int32_t units, int32_t perGroup) {
    // A formation without units (a missing Shape row) counts each unit as a group.
    if (perGroup <= 0) return units;
    // Rounds up, so a formation that has lost units still counts as one: with 3 per group, 6 units
    // make 2 groups and 7 make 3.
    return units / perGroup + (units % perGroup != 0 ? 1 : 0);
}

int32_t BattleData::CapOf(const TDSoldiersConfig& config) const {
    return config.maxNum() + m_AddSoliderMaxCount + (PlayerInfoMgr::data()->is1MoreSoliderGet ? 1 : 0);
}

bool BattleData::CreateSoliderByMaxCount() const {
    if (!m_ChooseSolider) return false;
    auto it = m_DicPlayerSolidersCount.find(m_ChooseSolider->iD());
    if (it == m_DicPlayerSolidersCount.end()) return false;
    // With 4 units per formation and a cap of 2, 4 living units are 1 group and allow another,
    // while 5 are 2 groups and do not.
    return GroupsOf(it->second, ShapeCount(m_ChooseSolider->shapes())) < CapOf(*m_ChooseSolider);
}

bool BattleData::CreateSoliderByPower() {
    if (!m_ChooseSolider || m_Power < m_ChooseSolider->power()) return false;
    // Paid through the setter so that listeners hear of it; the check above keeps the result from
    // going below zero.
    power(m_Power - m_ChooseSolider->power());
    return true;
}

void BattleData::SendCreateSolider(const TDSoldiersConfig& config) {
    auto it = m_DicPlayerSolidersCount.find(config.iD());
    const int32_t groups = it == m_DicPlayerSolidersCount.end() ? 0 : GroupsOf(it->second, ShapeCount(config.shapes()));
    Ostra::EventSystem::S().Send(EventID::OnCreateSolider, {Boxed(config.iD()), Boxed(groups), Boxed(CapOf(config))});
}

void BattleData::CreatePlayerSolider(std::shared_ptr<PlayerSolider> solider) {
    solider->SetId(NextId());
    m_LstPlayerSolier.push_back(solider);
    const TDSoldiersConfig& config = solider->data().config();
    // Counts single units, not formations, and only for a kind that already has a key.
    if (auto it = m_DicPlayerSolidersCount.find(config.iD()); it != m_DicPlayerSolidersCount.end()) ++it->second;
    SendCreateSolider(config);
}

void BattleData::CreateAssistSolider2(std::shared_ptr<PlayerSolider> solider) {
    solider->SetId(NextId());
    m_LstPlayerSolier.push_back(solider);
    // Unlike CreatePlayerSolider, this adds a missing kind, starting from 0, and sends no event.
    ++m_DicPlayerSolidersCount[solider->data().config().iD()];
}

void BattleData::CreateEnemySolider(std::shared_ptr<EnemySolider> solider) {
    solider->SetId(NextId());
    m_LstEnemySolier.push_back(std::move(solider));
}

void BattleData::PlayerDeath(const TDSoldiersConfig& config) {
    auto it = m_DicPlayerSolidersCount.find(config.iD());
    if (it == m_DicPlayerSolidersCount.end()) return;
    // Only the count drops here; RemovePlayerSolider takes the unit out of the list.
    --it->second;
    SendCreateSolider(config);
}

void BattleData::EnemyDeath(const TDSoldiersConfig& config, int32_t /*passlevel*/) {
    m_Reward += config.reward();
    // The current round pays for every kill, whichever round the enemy came in.
    if (m_Round < 0 || static_cast<size_t>(m_Round) >= m_LstAllEnemiesCount.size()) return;
    int32_t& left = m_LstAllEnemiesCount[static_cast<size_t>(m_Round)];
    // With 3 kills needed, the first two deaths return here and the third ends the round.
    if (--left > 0) return;
    if (m_Round == m_MaxRound)
        Ostra::EventSystem::S().Send(EventID::OnGameCompleted);
    else
        ++m_Round;
}

int32_t BattleData::GetPlayerSolidersCount() const {
    // The basement's own kind is left out of the total; without a basement, -1 stands in for its
    // id.
    const int32_t baseId = m_Basement ? m_Basement->data().config().iD() : -1;
    int32_t count = 0;
    for (const auto& [id, living] : m_DicPlayerSolidersCount)
        if (id != baseId) count += living;
    return count;
}

void BattleData::AddTrialDicPlayerSolidersCount(int32_t id) { m_DicPlayerSolidersCount[id] = 0; }

void BattleData::TickPower(float deltaTime) {
    m_ResetPowerTime += deltaTime;
    // The spawn timer advances here too, and SpawnTimerDue relies on that.
    m_RefreshEnemyTime += deltaTime;
    if (m_ResetPowerTime >= m_ResetPowerInterval) {
        // Time beyond the interval is dropped, so one call grants at most one gain, however long
        // the step.
        m_ResetPowerTime = 0;
        power(m_Power + m_PowerAdd);
    }
}

bool BattleData::SpawnFromQueue() {
    auto it = m_DicCanCreateEnemy.find(m_Round);
    if (it == m_DicCanCreateEnemy.end() || it->second.empty()) return false;
    // The round is remembered because a listener may cause m_Round to move on, and the entry must
    // leave the queue it came from.
    const int32_t round = m_Round;
    const int32_t index = Ostra::RandomHelper::Range(0, static_cast<int32_t>(it->second.size()));
    // A copy, since listeners may change the queue while the event is being sent.
    const LevelEnemyInfo entry = it->second[static_cast<size_t>(index)];
    Ostra::EventSystem::S().Send(EventID::OnCreateNewEnemy, {Boxed::Of(entry)});
    // Found again: the listeners ran in between.
    auto queue = m_DicCanCreateEnemy.find(round);
    if (queue != m_DicCanCreateEnemy.end() && static_cast<size_t>(index) < queue->second.size())
        queue->second.erase(queue->second.begin() + index);
    return true;
}

bool BattleData::SpawnTimerDue() {
    if (!m_Config || m_RefreshEnemyTime < m_Config->refreshTime()) return false;
    // Restarts even if the queue turns out to be empty, so the next attempt waits a full interval.
    m_RefreshEnemyTime = 0;
    return true;
}

void BattleData::Tick(float deltaTime) {
    TickPower(deltaTime);
    if (SpawnTimerDue()) SpawnFromQueue();
}

// Sets the gain instead of adding to it, so repeated calls do not stack.
void BattleData::UpgradePowerReset() { m_PowerAdd = 2; }

void BattleData::RemovePlayerSolider(const SoliderBase& solider) { RemoveUnit(m_LstPlayerSolier, solider); }

void BattleData::RemoveEnemySolider(const SoliderBase& solider) { RemoveUnit(m_LstEnemySolier, solider); }

}  // namespace Tambro::Game
