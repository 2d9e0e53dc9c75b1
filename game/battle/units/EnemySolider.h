#pragma once
// An enemy soldier: stats at the level of its queue entry, mirrored to face
// left, tinted grey; after its row's delay (real time) it marches from the
// right entry to W/200 - 4 minus its formation offset. The first enemy of a
// type the player meets in a regular level may open the soldier tips card.
#include <memory>

#include "game/battle/units/SoliderBase.h"

namespace Tambro::Game {

class EnemySolider : public SoliderBase {
public:
    // `level`: the level row it is spawned in.
    static std::shared_ptr<EnemySolider> Create(int32_t level, int32_t atkLv, int32_t hpLv,
                                                const TDSoldiersConfig& config, Hostrun::Vec3 pos, float centerx,
                                                Hostrun::Scenit* parent, Ostra::ResLoader* resLoader);

    int32_t passlevel = 0;

    // Ranged: the nearest player unit (the base when none); melee: the
    // nearest player unit within 1.0, and when that is the base, the nearest
    // player unit anywhere (the base when none).
    void GetTarget() override;
    // Ranged: a random player unit (the base when none); melee: the nearest
    // player unit (the base when none).
    void GetRandomTarget() override;

protected:
    EnemySolider(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config, Ostra::ResLoader* resLoader)
        : SoliderBase(config, atkLv, hpLv, resLoader) {}

private:
    // The soldier tips card for a type not met before, in regular levels.
    void ShowFirstSightTips();
};

}  // namespace Tambro::Game
