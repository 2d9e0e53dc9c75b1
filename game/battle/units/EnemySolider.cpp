/*
 * Sets up an enemy unit and supplies its two target choices. Create builds the model, takes a
 * controller, flips the model and schedules the march, then adds tint, HP bar and perhaps a tips
 * card. The march starts from a delayed callback, so a new unit can be returned before it moves.
 * Stored integer settings remember which tips and hints were already shown.
 */
#include "game/battle/units/EnemySolider.h"

#include <functional>
#include <string>

#include "platform/io/StoredSettings.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "framework/core/time/CustomExtensionsTime.h"

namespace Tambro::Game {

namespace {

constexpr float kMarchShortOfEdge = 4;
constexpr Hostrun::Color kEnemyTint{57 / 255.f, 57 / 255.f, 57 / 255.f, 1};

// A hint with no stored value reads as 0 and counts as not seen.
bool HintSeen(int32_t hint) { return Hostrun::StoredSettings::GetInt("test_guide_" + std::to_string(hint), 0) != 0; }

// Whether the tips card of a new enemy type may show at this level: from
// level 1, 3 and 5 only once the popup hint of that level was seen.
bool TipsAllowedAt(int32_t level) {
    switch (level) {
        case 1: return HintSeen(6);
        case 3: return HintSeen(13);
        case 5: return HintSeen(17);
        case 2:
        case 4: return true;
        // Level 6 and up pass without a hint; 0 and negative levels are refused.
        default: return level >= 6;
    }
}

}  // namespace

std::shared_ptr<EnemySolider> EnemySolider::Create(int32_t level, int32_t atkLv, int32_t hpLv,
                                                   const TDSoldiersConfig& config, Hostrun::Vec3 pos, float centerx,
                                                   Hostrun::Scenit* parent, Ostra::ResLoader* resLoader) {
    std::shared_ptr<EnemySolider> unit(new EnemySolider(atkLv, hpLv, config, resLoader));
    unit->Build(pos, parent);
    unit->passlevel = level;
    // Must precede the animCtrl() lookup below, which finds nothing until a controller is taken.
    unit->TakeController();
    if (Hostrun::Scenit* model = unit->trsModel()) {
        Hostrun::Vec3 scale = model->localScale();
        scale.x = -scale.x;
        model->SetLocalScale(scale);
    }
    // pos.x - centerx is the unit's offset in its formation. With an offset of 1 and a canvas 1600
    // wide: 1 + 8 - 4 = 5.
    const float targetX = pos.x - centerx + Battlefield::CanvasSize().x / 200 - kMarchShortOfEdge;
    // A unit without a controller gets no callback and so no march.
    if (auto* host = dynamic_cast<Hostrun::Behaviour*>(unit->animCtrl())) {
        // Hosted on the controller, so the wait ends with the model.
        std::weak_ptr<EnemySolider> weak = unit;
        // The callback holds the unit weakly, so waiting does not keep it alive; if it is gone by
        // then, nothing happens.
        Ostra::CustomExtensions::CallWithDelay(
            host,
            [weak, targetX] {
                if (auto self = weak.lock())
                    if (ISoliderAnimCtrl* ctrl = self->animCtrl()) ctrl->MoveToStart(self, {targetX, 0, 0});
            },
            config.delayTime());
    }
    unit->Tint(kEnemyTint);
    unit->AllocateHp(false);
    unit->ShowFirstSightTips();
    return unit;
}

void EnemySolider::ShowFirstSightTips() {
    BattleMgr* mgr = BattleMgr::S();
    BattleData* data = mgr ? mgr->data() : nullptr;
    if (!data || !data->config() || data->config()->iD() == 0) return;
    const TDSoldiersConfig& config = m_Data.config();
    const std::string key = "enemy_tips_" + std::to_string(config.iD());
    // A refused level returns before the key is written, so the same type can still show its card
    // at a later level.
    if (Hostrun::StoredSettings::GetInt(key, 0) != 0 || !TipsAllowedAt(PlayerInfoMgr::data()->currentLevel)) return;
    Hostrun::StoredSettings::SetInt(key, 1);
    BattleSeams::screens().OpenTopPanel(UIID::SoliderTipsPanel,
                                        {Hostrun::Boxed::Of(std::cref(config)), Hostrun::Boxed(false)});
}

void EnemySolider::GetTarget() {
    if (m_Data.config().isFarAtk()) return AimAtNearestFoe();
    Aim([](BattleMgr& mgr, Hostrun::Vec3 at) {
        // Finding nobody in reach leaves the unit without a target. Finding the base widens the
        // search, so a soldier farther away is preferred to it.
        std::shared_ptr<SoliderBase> found = mgr.GetPlayerSolidersRangeNearest(at, BattleMgr::kMeleeReach);
        return found && found->isBasement() ? mgr.GetNearestPlayerSolider(at) : found;
    });
}

void EnemySolider::GetRandomTarget() {
    if (m_Data.config().isFarAtk())
        Aim([](BattleMgr& mgr, Hostrun::Vec3 at) { return mgr.GetRandomPlayerSolider(at); });
    else
        Aim([](BattleMgr& mgr, Hostrun::Vec3 at) { return mgr.GetNearestPlayerSolider(at); });
}

}  // namespace Tambro::Game
