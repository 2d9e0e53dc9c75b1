#pragma once
// The rules of an endless run: it starts at the first level of the player's
// stage and plays level after level (the last row of the level table for
// ever), advancing rounds when their queues run dry instead of by kills.
// Enemies pay half their reward; the best level reached is the highest level
// an enemy was killed in. Double power lasts 60 s. Main thread only.
#include "game/battle/rules/BattleData.h"

namespace Tambro::Game {

class EndlessData : public BattleData {
public:
    static constexpr float kDoublePowerSeconds = 60;

    EndlessData();

    void Tick(float deltaTime) override;
    void UpgradePowerReset() override;
    void EnemyDeath(const TDSoldiersConfig& config, int32_t passlevel) override;

private:
    // The last round's queue ran dry: the next level, after a pause that
    // grows with the level.
    void PassLevel();
};

}  // namespace Tambro::Game
