#pragma once
// The player's base: hit points from the base factor of the hp upgrade,
// no controller, never marching or ticked, never a target by isInit; it only
// takes damage, and warns (OnBasementDangers) after every hit that leaves it
// below half its hit points.
#include <memory>

#include "game/battle/units/SoliderBase.h"

namespace Tambro::Game {

class Basement : public SoliderBase {
public:
    static std::shared_ptr<Basement> Create(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config,
                                            Hostrun::Vec3 pos, Hostrun::Scenit* parent, Ostra::ResLoader* resLoader);

    // Bar back to its pool and no more listening; no sound, the target stays.
    void Clean() override;
    void OnAttackRole(int32_t eventID, std::span<const Hostrun::Boxed> args) override;

protected:
    Basement(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config, Ostra::ResLoader* resLoader)
        : SoliderBase(config, atkLv, hpLv, resLoader) {}
};

}  // namespace Tambro::Game
