/*
 * Runs a battle without kill counting: each time the spawn timer is due, Tick either spawns a
 * group, steps to the next round or passes to the next level, so an empty queue costs a refresh
 * period of its own. Kills only add reward and raise the best level.
 */
#include "game/battle/rules/EndlessData.h"

#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/TDLanguage.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/flow/tables/TDStage.h"

namespace Tambro::Game {

EndlessData::EndlessData() {
    const GameData& record = *PlayerInfoMgr::data();
    const TDStage* stage = TDStageTable::GetData(record.curStage);
    // A stage with level 4 starts the run at 5; without a stage row the saved level is used.
    SetConfig(TDLevelConfigTable::GetDataBySaveData(stage ? stage->level() + 1 : record.currentLevel));
    m_IsEndless = true;
    m_Passlevel = 1;
    m_LstPlayerSolier.clear();
    m_LstEnemySolier.clear();
    BuildRounds(false);
    AdmitChosen(record);
}

void EndlessData::Tick(float deltaTime) {
    m_DoublePowerTime -= deltaTime;
    // Expiry is checked before the gain, so the frame that ends double power already pays 1.
    if (m_DoublePowerTime <= 0) m_PowerAdd = 1;
    TickPower(deltaTime);
    if (!SpawnTimerDue()) return;
    auto queue = m_DicCanCreateEnemy.find(m_Round);
    if (queue == m_DicCanCreateEnemy.end()) return;
    if (!queue->second.empty()) {
        SpawnFromQueue();
    } else if (m_Round < m_MaxRound) {
        ++m_Round;
    } else {
        PassLevel();
    }
}

void EndlessData::PassLevel() {
    const int32_t finished = m_Config->iD();
    // 5 s after level 20, a second more for every 5 levels above it (less below).
    const int32_t q = (finished - 20) / 5;
    // Tick has just restarted the timer at 0. After level 30 with refresh 6, q is 2 and the timer
    // becomes -1, 7 s short of 6.
    m_RefreshEnemyTime = m_Config->refreshTime() + static_cast<float>(-5 - q);
    BattleSeams::screens().ShowMsg(Ostra::TDLanguageTable::Get("NextRoundTip"));
    m_DicCanCreateEnemy.clear();
    m_Config = TDLevelConfigTable::GetDataBySaveData(finished + 1);
    BuildRounds(false);
    if (m_Config)
        Ostra::EventSystem::S().Send(EventID::OnEndlessPassLevel, {Hostrun::Boxed(m_Config->iD())});
}

void EndlessData::UpgradePowerReset() {
    m_PowerAdd = 2;
    m_DoublePowerTime = kDoublePowerSeconds;
}

void EndlessData::EnemyDeath(const TDSoldiersConfig& config, int32_t passlevel) {
    m_Reward += config.reward() / 2;
    if (passlevel > m_Passlevel) m_Passlevel = passlevel;
}

}  // namespace Tambro::Game
