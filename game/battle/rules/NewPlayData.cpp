/*
 * Replaces the normal set-up with level row 0 and adds a countdown that ends the battle once it
 * falls below zero.
 */
#include "game/battle/rules/NewPlayData.h"

#include "game/battle/manager/BattleMgr.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/tables/TDUpgradeConfig.h"

namespace Tambro::Game {

NewPlayData::NewPlayData() {
    SetConfig(TDLevelConfigTable::GetData(0));
    m_Passlevel = 0;
    m_ResetPowerInterval = 0.1f;
    const TDUpgradeMaxConfig* firstUpgrade = TDUpgradeMaxConfigTable::GetData(1);
    m_AddSoliderMaxCount = firstUpgrade ? firstUpgrade->maxAdd() : 0;
    BuildRounds(true);
    AdmitChosen(*PlayerInfoMgr::data());
}

void NewPlayData::Tick(float deltaTime) {
    BattleData::Tick(deltaTime);
    // Listeners called during the base tick may already have decided the battle; the ending must
    // not run after that.
    if (isGameEnd) return;
    endTime -= deltaTime;
    if (endTime >= 0) return;
    endTime = 0;
    isGameEnd = true;
    if (BattleMgr* mgr = BattleMgr::S()) mgr->OverNewPlayerGame();
}

}  // namespace Tambro::Game
