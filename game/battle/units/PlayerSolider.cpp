/*
 * Sets up a player unit and supplies its target choices. Create builds the model, applies the
 * bonuses from the save record, takes a controller and starts the march at once, with no delay.
 * The march goal is measured from the base's model, so the base should be in the battle data
 * before soldiers are made.
 */
#include "game/battle/units/PlayerSolider.h"

#include "game/battle/manager/BattleMgr.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"

namespace Tambro::Game {

namespace {

constexpr float kBonus = 1.5f;
constexpr float kMarchBeyondBase = 4;
constexpr float kSignInMarchBeyondBase = 2;
constexpr Hostrun::Color kPlayerTint{44 / 255.f, 108 / 255.f, 194 / 255.f, 1};

// The base's world x, else where the base stands.
float BaseModelX() {
    BattleMgr* mgr = BattleMgr::S();
    BattleData* data = mgr ? mgr->data() : nullptr;
    if (data && data->basement())
        if (Hostrun::Scenit* model = data->basement()->trsModel()) return model->position().x;
    return Battlefield::BaseX();
}

}  // namespace

std::shared_ptr<PlayerSolider> PlayerSolider::Create(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config,
                                                     Hostrun::Vec3 pos, float centerx, Hostrun::Scenit* parent,
                                                     Ostra::ResLoader* resLoader) {
    std::shared_ptr<PlayerSolider> unit(new PlayerSolider(atkLv, hpLv, config, resLoader));
    unit->Build(pos, parent);
    const GameData& record = *PlayerInfoMgr::data();
    SoliderData& data = unit->m_Data;
    if (record.isHp50Get) {
        // Raise the maximum before refilling: 200 becomes 300 and hp follows to 300. In the other
        // order the setter would clamp hp back to 200.
        data.maxHp(data.maxHp() * kBonus);
        data.hp(data.maxHp());
    }
    if (record.isAtk50Get) data.atk(data.atk() * kBonus);
    unit->TakeController();
    const bool signIn = config.iD() == kSignInSolider;
    // pos.x - centerx is the formation offset. With pos.x -9, centerx -10 and the base at -6, the
    // goal is -6 + 4 + 1 = -1.
    const float targetX = pos.x + BaseModelX() + (signIn ? kSignInMarchBeyondBase : kMarchBeyondBase) - centerx;
    // Needs TakeController first; without a controller the unit stays at its entry point.
    if (ISoliderAnimCtrl* ctrl = unit->animCtrl()) ctrl->MoveToStart(unit, {targetX, 0, 0});
    if (!signIn) unit->Tint(kPlayerTint);
    unit->AllocateHp(true);
    return unit;
}

void PlayerSolider::GetTarget() {
    if (m_Data.config().isFarAtk())
        AimAtNearestFoe();
    else
        Aim([](BattleMgr& mgr, Hostrun::Vec3 at) { return mgr.GetEnemySolidersRangeNearest(at, BattleMgr::kMeleeReach); });
}

void PlayerSolider::GetRandomTarget() {
    Aim([](BattleMgr& mgr, Hostrun::Vec3 at) { return mgr.GetRandomEnemySolider(at); });
}

}  // namespace Tambro::Game
