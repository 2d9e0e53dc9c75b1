#pragma once
// A player soldier: chosen, assist and the sign-in soldier 1000 alike. It
// gets the save record's sign-in bonuses (+50 % hit points, +50 % attack),
// is tinted blue (1000 keeps its own colours) and marches from the left
// entry to 4 units right of the base (1000: 2) plus its formation offset.
#include <memory>

#include "game/battle/units/SoliderBase.h"

namespace Tambro::Game {

class PlayerSolider : public SoliderBase {
public:
    static constexpr int32_t kSignInSolider = 1000;

    // At `pos` (the entry point plus the slot), marching to pos.x + base x
    // + 4 - `centerx`.
    static std::shared_ptr<PlayerSolider> Create(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config,
                                                 Hostrun::Vec3 pos, float centerx, Hostrun::Scenit* parent,
                                                 Ostra::ResLoader* resLoader);

    // Ranged: the nearest enemy; melee: a random enemy within 1.0, melee first.
    void GetTarget() override;
    // A random enemy, melee first.
    void GetRandomTarget() override;

protected:
    PlayerSolider(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config, Ostra::ResLoader* resLoader)
        : SoliderBase(config, atkLv, hpLv, resLoader) {
        m_IsPlayer = true;
    }
};

}  // namespace Tambro::Game
