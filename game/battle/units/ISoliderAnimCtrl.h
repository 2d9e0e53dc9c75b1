#pragma once
// What a unit asks of its controller, the behaviour on its model that
// animates it, marches it in and carries out its attacks. A ranged soldier's
// template carries one; a melee unit gets one from the melee factory
// (BattleSeams). Controllers are behaviours that also implement this, so a
// unit finds one with GetBehaviour<ISoliderAnimCtrl>() on its model.
//
// The unit decides when (Tick, Attack, OpenFire from its attack timer); the
// controller decides how, and sets the unit's SoliderData::isInit once it has
// marched in (and canAttack as its kind does). Main thread only.
#include <memory>

#include "platform/math/Math.h"

namespace Tambro::Game {

class SoliderBase;

class ISoliderAnimCtrl {
public:
    virtual ~ISoliderAnimCtrl() = default;

    // Every battle tick while the unit is in and alive.
    virtual void Tick(float deltaTime) = 0;
    // Once, when the unit enters the field; only position.x counts, the
    // local x to march to. The controller keeps the unit as its context.
    virtual void MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) = 0;
    // The unit's target died.
    virtual void Idle() = 0;
    virtual void Move() = 0;
    // An attack starts: its animation and sound.
    virtual void Attack() = 0;
    // The attack's shot or hit, atkTimeOffset after Attack.
    virtual void OpenFire() = 0;
};

}  // namespace Tambro::Game
