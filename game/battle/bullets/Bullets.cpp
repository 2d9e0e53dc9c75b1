/*
 * Gives each kind of projectile its own flight and hit on top of BulletBase. Init calls the kind's
 * MoveToTarget as its last step, and that either starts a tween, a routine or a delayed call, or
 * shows the explosion at once when there is nothing to fly for. Bomb, grenade, missile and stone
 * end in Blast, which hits an area whether or not the target still lives. Flame and laser do not
 * fly: they use m_ParBomb as their visible effect, damage the target directly and return to the
 * pool without ShowBomb, so isHit() stays false for them.
 */
#include "game/battle/bullets/Bullets.h"

#include <cmath>
#include <vector>

#include "framework/core/math/RandomHelper.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/SoliderBase.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

using Hostrun::Scenit;
using Hostrun::Tweens;
using Hostrun::Vec3;

namespace {

// The explosion sounds of the blast kinds.
constexpr std::string_view kBlastSound = "爆炸";
constexpr std::string_view kShellSound = "炮弹爆炸";

}  // namespace

void BulletArrow::MoveToTarget() {
    BulletBase::MoveToTarget();
    // Without a living target the base has already shown the explosion, and the copy may even be
    // back in its pool, so only one in flight is turned.
    if (!m_IsHit) FaceTarget();
}

// Bomb -----------------------------------------------------------------------------

void BulletBomb::MoveToTarget() {
    // Speed() is passed as the duration here, not as a velocity: a value of 2 makes the fall last
    // 2 s. Released at (2, 5) it lands at (2.5, 3.5), wherever the target is.
    const Vec3 from = scenit()->position();
    HitAtEnd(Tweens::Move(scenit(), {from.x + kFall.x, from.y + kFall.y, Battlefield::kUnitZ}, Speed()));
}

void BulletBomb::HitTarget() { Blast(kBlastSound); }

// Flame ----------------------------------------------------------------------------

void BulletFire::MoveToTarget() {
    FaceTarget();
    // Init has just switched this effect off as an explosion, so it has to be switched on again to
    // serve as the flame.
    if (Hostrun::ParticleSystem* flame = m_ParBomb.get()) {
        flame->scenit()->SetActive(true);
        flame->scenit()->SetLocalEulerAngles({0, -90, 0});
        flame->Play(true);
    }
    // Without a shooter there are no ticks, and the routine goes straight to the return.
    StartRoutine(Burn(m_Context ? m_Context->data().config().atkCount() : 0));
}

// The target is asked for anew on each tick, so the flame follows its shooter to another one. With
// 3 ticks the hits fall at 0, 0.2 and 0.4 s, and the return at 0.6 s.
Hostrun::Routine BulletFire::Burn(int32_t ticks) {
    for (int32_t i = 0; i < ticks; ++i) {
        HitTarget();
        co_await Hostrun::WaitSeconds(kTickSeconds);
    }
    ReturnToPool();
}

void BulletFire::HitTarget() {
    // Damage needs only the unit's id, so neither a model nor remaining hit points are asked for.
    if (const std::shared_ptr<SoliderBase> target = Target()) Damage(*target, Atk());
}

// Grenade --------------------------------------------------------------------------

void BulletGrenade::MoveToTarget() {
    const std::shared_ptr<SoliderBase> target = Target();
    // A living target also proves that m_Context is set, which the height offset below relies on.
    if (!Lives(target)) return ShowBomb();
    const Vec3 start = scenit()->position(), end = target->trsModel()->position();
    // From (0, 0) to (6, 0) with an offset of 2 the control point is (3, 2). The samples then have
    // heights 0.64, 0.96, 0.96, 0.64 and 0: the arc rises to about half the offset.
    const Vec3 control = (start + end) * 0.5f + Vec3{0, 1, 0} * m_Context->data().config().heightOffset();
    std::vector<Vec3> path;
    // The start is not among the points, as the tween sets out from where the grenade is.
    for (float t : kPathPoints) path.push_back(GetBezierPoint(t, start, control, end));
    const float speed = Speed();
    if (Scenit* pic = picture()) pic->SetLocalEulerAngles({0, 90, 180});
    Hostrun::PathOptions options;
    options.type = Hostrun::PathType::CatmullRom;
    options.resolution = 10;
    options.orientToPath = true;
    options.lookAhead = 0;
    // The time is that of the straight distance from the shooter, so the longer arc is flown
    // somewhat faster than bulletSpeed.
    HitAtEnd(Tweens::Path(scenit(), std::move(path), speed > 0 ? ShooterDistanceTo(end) / speed : 0, options));
}

void BulletGrenade::HitTarget() { Blast(kShellSound); }

// Laser ----------------------------------------------------------------------------

void BulletLaser::MoveToTarget() {
    FaceTarget();
    if (Hostrun::ParticleSystem* beam = m_ParBomb.get()) {
        beam->scenit()->SetActive(true);
        beam->Play(true);
    }
    // HitTarget books the return itself, so the two delays add up: hit at 0.8 s, gone at 1.8 s.
    After(kHitDelay, [](BulletLaser& laser) { laser.HitTarget(); });
}

void BulletLaser::HitTarget() {
    // The target is the one the shooter has when the delay ends, which need not be the one the
    // beam was turned to.
    if (const std::shared_ptr<SoliderBase> target = Target()) Damage(*target, Atk());
    After(kLeaveDelay, [](BulletLaser& laser) { laser.ReturnToPool(); });
}

// `step` is a plain function pointer, so the lambdas passed in cannot capture; they get the laser
// as their argument.
void BulletLaser::After(float seconds, void (*step)(BulletLaser&)) {
    Ostra::CustomExtensions::CallWithDelay(this, Hostrun::Guarded(this, step), seconds);
}

// Missile --------------------------------------------------------------------------

void BulletMissile::MoveToTarget() {
    if (!m_Context) return ShowBomb();
    // Changes the target of the shooter itself, so it must come before Target() is read below.
    m_Context->GetRandomTarget();
    Vec3 from = scenit()->position();
    from.y += 0.1f;
    scenit()->SetPosition(from);
    const std::shared_ptr<SoliderBase> target = Target();
    const Vec3 to = target && target->trsModel() ? target->trsModel()->position() : Vec3{};
    const bool player = m_Context->isPlayer();
    const float s = std::abs(scenit()->localScale().x);
    scenit()->SetLocalScale({player ? s : -s, s, s});
    const float speed = Speed();
    const float side = player ? 1.f : -1.f;
    Hostrun::Sequence flight = Tweens::NewSequence();
    // The hop runs alone for 0.2 s; the turn and the long move then start together, because Join
    // ties the move to the turn. A player's missile from x 0 at a target at x 6 hops to 1.3 and
    // ends at 5.5; an enemy's is mirrored by `side`. At distance 6 and speed 6 the whole takes 1.2
    // s.
    flight.Append(Tweens::Move(scenit(), {from.x + side * kHop, from.y + 0.2f, from.z - 0.2f}, kHopSeconds))
        .Append(Tweens::LocalRotate(scenit(), {0, 0, 0}, kTurnSeconds))
        .Join(Tweens::Move(scenit(), {to.x - side * 0.5f, to.y + 0.5f, to.z - 0.2f},
                           speed > 0 ? ShooterDistanceTo(to) / speed : 0));
    // Set on the sequence, not on one of its parts, so the blast waits for the last of them.
    HitAtEnd(flight);
}

void BulletMissile::HitTarget() { Blast(kBlastSound); }

// Pellet ---------------------------------------------------------------------------

void BulletShotgun::MoveToTarget() {
    if (!m_Context) return ShowBomb();
    m_Context->GetRandomTarget();
    // A canvas 1080 wide gives 10.8, so the pellet flies to x 10.8 or -10.8.
    const float edge = Battlefield::CanvasSize().x / 100;
    Scenit* model = m_Context->trsModel();
    // For an enemy the direction comes from the sign of its model's x scale.
    const bool right = m_Context->isPlayer() || (model && model->localScale().x > 0);
    const float bulletSpeed = Speed();
    // Speed and end height are drawn for each pellet, so several fired together spread out, up to
    // m_Range above or below the muzzle.
    const float speed = Ostra::RandomHelper::Range(bulletSpeed, bulletSpeed + 1);
    const Vec3 from = scenit()->position();
    const Vec3 to{right ? edge : -edge, from.y + Ostra::RandomHelper::Range(-m_Range, m_Range), Battlefield::kUnitZ};
    // Timed by the x distance alone: from 0.8 to 10.8 at speed 5 takes 2 s however steep the path.
    // The end calls ShowBomb, not HitTarget, so reaching the edge does no damage.
    Tweens::Move(scenit(), to, speed > 0 ? std::abs(from.x - to.x) / speed : 0)
        .SetEase(Hostrun::Ease::Linear)
        .OnComplete(Hostrun::Guarded(this, [](BulletShotgun& pellet) { pellet.ShowBomb(); }));
}

void BulletShotgun::OnFrame() {
    if (m_IsHit || !m_Context) return;
    // Looks for any foe in contact, not for the shooter's target. The first in the list is hit,
    // which need not be the nearest.
    const auto found = FoesWithin(*m_Context, scenit()->position(), kContact);
    if (found.empty()) return;
    // Read while the shooter is still held; ShowBomb may let go of it.
    const float atk = Atk();
    StopFlight();
    ShowBomb();
    Damage(*found.front(), atk);
}

// Stone ----------------------------------------------------------------------------

void BulletStone::MoveToTarget() {
    const std::shared_ptr<SoliderBase> target = Target();
    // Leaves the method here, so FaceTarget below needs no check of m_IsHit as the arrow's does.
    if (!Lives(target)) return ShowBomb();
    const Vec3 at = target->trsModel()->position();
    const float speed = Speed();
    HitAtEnd(Tweens::Move(scenit(), at + Vec3{0, kAimAboveStone, 0}, speed > 0 ? ShooterDistanceTo(at) / speed : 0));
    FaceTarget();
}

void BulletStone::HitTarget() { Blast({}); }

// A new kind needs its own line here before a template can carry it.
void RegisterBullets() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<BulletBase>();
    r.Add<BulletArrow>();
    r.Add<BulletBomb>();
    r.Add<BulletFire>();
    r.Add<BulletGrenade>();
    r.Add<BulletLaser>();
    r.Add<BulletMissile>();
    r.Add<BulletShotgun>();
    r.Add<BulletStone>();
}

}  // namespace Tambro::Game
