/*
 * Builds the player's base on the shared unit code, then replaces the soldier hit points with its
 * own figure. Hits go through the shared handler first, and the danger event is sent afterwards
 * from what is left.
 */
#include "game/battle/units/Basement.h"

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "game/flow/util/GameExtensions.h"

namespace Tambro::Game {

std::shared_ptr<Basement> Basement::Create(int32_t atkLv, int32_t hpLv, const TDSoldiersConfig& config,
                                           Hostrun::Vec3 pos, Hostrun::Scenit* parent, Ostra::ResLoader* resLoader) {
    std::shared_ptr<Basement> unit(new Basement(atkLv, hpLv, config, resLoader));
    unit->m_IsPlayer = true;
    unit->m_IsBasement = true;
    unit->Build(pos, parent);
    const TDUpgradeHpConfig* upgrade = TDUpgradeHpConfigTable::GetData(hpLv);
    const float hp = config.hp() * (upgrade ? upgrade->basementHpAdd() : 1.f);
    // The maximum goes first because the hp setter clamps to it: with a maximum of 100 still in
    // place, hp(150) would end at 100.
    unit->m_Data.maxHp(hp);
    unit->m_Data.hp(hp);
    unit->AllocateHp(true);
    return unit;
}

void Basement::Clean() {
    ReturnHpBar();
    StopListening();
}

void Basement::OnAttackRole(int32_t eventID, std::span<const Hostrun::Boxed> args) {
    // Tested here as well as in the base handler, which returns nothing: without it a hit on
    // another unit could raise the warning.
    if (args.size() < 2 || !GameExtensions::IsSameEntity(m_Id, args)) return;
    SoliderBase::OnAttackRole(eventID, args);
    if (m_Data.hp() < m_Data.maxHp() / 2) Ostra::EventSystem::S().Send(EventID::OnBasementDangers);
}

}  // namespace Tambro::Game
