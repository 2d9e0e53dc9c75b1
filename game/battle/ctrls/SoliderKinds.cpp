/*
 * Gives the ranged unit kinds their body animations and their ways of shooting. The cart and the
 * plane run in a loop: MoveToStart records the start and calls LoopMove, which gets a new target
 * through BeginPass, puts the model back and starts Pass, whose end calls LoopMove again. Their
 * OpenFire compares the model's x with the m_TargetX of the current pass, so an attack away from
 * it does nothing. The rocket launcher and the shotgun turn to their target and shoot from where
 * they stand.
 */
#include "game/battle/ctrls/SoliderKinds.h"

#include <cmath>

#include "framework/core/events/EventSystem.h"
#include "game/battle/bullets/BulletBase.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/units/SoliderBase.h"
#include "game/flow/ids/EventID.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Scenit;
using Hostrun::Vec3;

// Helicopter -----------------------------------------------------------------------

void SoliderHelicopterAnimCtrl::Idle() { PlayBodyAnim("idle"); }

void SoliderHelicopterAnimCtrl::Attack() {
    PlayBodyAnim("idle");
    PlayAttackSound();
}

// Passes ---------------------------------------------------------------------------

void SoliderPassAnimCtrl::MoveToStart(std::shared_ptr<SoliderBase> context, Vec3) {
    // The position argument is ignored; the start is read from the model. It must be stored before
    // LoopMove, which places the model by it, while Pass takes the direction from the sign of its
    // x.
    m_Context = context;
    m_StartPos = scenit()->position();
    if (context) context->data().isInit = true;
    StartDust();
    LoopMove();
    Move();
}

std::shared_ptr<SoliderBase> SoliderPassAnimCtrl::LivingTarget() const {
    std::shared_ptr<SoliderBase> unit = context();
    std::shared_ptr<SoliderBase> target = unit ? unit->data().target() : nullptr;
    // A target without a model counts as none, so callers may use trsModel() of the result
    // unchecked.
    return target && target->data().hp() > 0 && target->trsModel() ? target : nullptr;
}

void SoliderPassAnimCtrl::BeginPass() {
    m_TargetX = isPlayerUnit() ? kPlayerHitLine : kEnemyHitLine;
    std::shared_ptr<SoliderBase> unit = context();
    if (!unit) return;
    unit->GetRandomTarget();
    unit->data().canAttack = true;
}

void SoliderPassAnimCtrl::Pass(float dy) {
    // A canvas 1080 wide gives w = 11.8: 11.8 units in 5.9 s, 2 a second. A start at exactly x = 0
    // goes left.
    const float w = Battlefield::CanvasSize().x / 100 + 1;
    Hostrun::Tweens::LocalMove(scenit(), {m_StartPos.x < 0 ? w : -w, dy, 0}, w * kSecondsPerUnit)
        .SetRelative(true)
        .SetEase(Hostrun::Ease::Linear)
        .OnComplete(Hostrun::Guarded(this, [](SoliderPassAnimCtrl& ctrl) { ctrl.LoopMove(); }));
}

// Horse cart -----------------------------------------------------------------------

void SoliderHourseCarAnimCtrl::Idle() {
    StopDust();
    PlayBodyAnim("move");
}

void SoliderHourseCarAnimCtrl::Attack() {
    StopDust();
    PlayBodyAnim("move");
}

void SoliderHourseCarAnimCtrl::LoopMove() {
    BeginPass();
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    scenit()->SetPosition({m_StartPos.x, target ? target->trsModel()->position().y : m_StartPos.y, m_StartPos.z});
    Pass(0);
}

void SoliderHourseCarAnimCtrl::OpenFire() {
    std::shared_ptr<SoliderBase> unit = context();
    // At 2 units a second the reach on both sides of the line is crossed in 0.1 s, and an attack
    // must fall within it. Clearing canAttack below spends the attack until the next BeginPass;
    // without a target it is not spent.
    if (!unit || std::abs(scenit()->position().x - m_TargetX) >= kHitReach) return;
    const std::shared_ptr<SoliderBase> target = unit->data().target();
    if (!target) return;
    unit->data().canAttack = false;
    Ostra::EventSystem::S().Send(EventID::OnAttackRole,
                                 {Hostrun::Boxed(target->id()), Hostrun::Boxed(unit->data().atk())});
}

// Plane ----------------------------------------------------------------------------

void SoliderPlaneAnimCtrl::Idle() { PlayBodyAnim("move"); }

void SoliderPlaneAnimCtrl::Attack() {
    PlayBodyAnim("move");
    PlayAttackSound();
}

void SoliderPlaneAnimCtrl::LoopMove() {
    // A volley still running from the last pass would otherwise go on from the new start.
    if (stopCor) StopRoutine(stopCor);
    stopCor = {};
    scenit()->SetPosition(m_StartPos);
    BeginPass();
    float dy = 0;
    if (const std::shared_ptr<SoliderBase> target = LivingTarget()) {
        const Vec3 at = target->trsModel()->position();
        // Relative to the start: from y = 0 to a target at y = 2 it is 3.5, so the pass ends 1.5
        // above the target.
        dy = at.y - m_StartPos.y + kClimb;
        // Must follow BeginPass, which sets m_TargetX to the side's line. A target at x = 7 leaves
        // that line in place.
        if (at.x < kAimLimit) m_TargetX = at.x;
    }
    Pass(dy);
}

void SoliderPlaneAnimCtrl::OpenFire() {
    if (std::abs(scenit()->position().x - m_TargetX) < kHitReach) stopCor = StartRoutine(PushBomb());
}

Hostrun::Routine SoliderPlaneAnimCtrl::PushBomb() { return Volley(kBombInterval, true); }

// Rocket launcher ------------------------------------------------------------------

void SoliderRocketAnimCtrl::Idle() {
    StopDust();
    PlayBodyAnim("idle");
}

void SoliderRocketAnimCtrl::Attack() {
    StopDust();
    PlayBodyAnim("idle");
    PlayAttackSound();
}

void SoliderRocketAnimCtrl::OpenFire() {
    FaceTarget();
    StartRoutine(PushRocket());
}

Hostrun::Routine SoliderRocketAnimCtrl::PushRocket() { return Volley(kRocketInterval, false); }

// Shotgun --------------------------------------------------------------------------

void SoliderShotgunAnimCtrl::OpenFire() {
    FaceTarget();
    const std::shared_ptr<SoliderBase> unit = context();
    const int32_t count = unit ? unit->data().config().atkCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        Scenit* instance = TakeBullet();
        // A refused pellet ends the burst: with five asked and a pool of two, two fly.
        if (!instance) break;
        Launch(*instance);
    }
}

// SoliderPassAnimCtrl is left out because its LoopMove is pure virtual, so it cannot be
// instantiated.
void RegisterSoliderAnimCtrls() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<SoliderAnimCtrl>();
    r.Add<SoliderHelicopterAnimCtrl>();
    r.Add<SoliderHourseCarAnimCtrl>();
    r.Add<SoliderPlaneAnimCtrl>();
    r.Add<SoliderRocketAnimCtrl>();
    r.Add<SoliderShotgunAnimCtrl>();
}

}  // namespace Tambro::Game
