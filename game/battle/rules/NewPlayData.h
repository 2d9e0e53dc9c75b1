#pragma once
// The rules of the first-play battle: level row 0, ten power gains a second,
// the cap bonus of the first soldier-count upgrade, and a 30 s game-time
// limit after which the battle manager's first-play ending runs, whatever is
// left on the field or in the queues. Main thread only.
#include "game/battle/rules/BattleData.h"

namespace Tambro::Game {

class NewPlayData : public BattleData {
public:
    static constexpr float kEndTime = 30;

    NewPlayData();

    // Seconds left; the HUD shows them as a countdown.
    float endTime = kEndTime;

    void Tick(float deltaTime) override;
};

}  // namespace Tambro::Game
