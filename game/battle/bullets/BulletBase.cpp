/*
 * Carries a projectile from launch to its return to the pool. Init resets a pooled copy, takes the
 * shooter and ends by calling the virtual MoveToTarget, which starts a tween whose end calls
 * HitTarget; OnFrame can hit before that. Both ways go through ShowBomb, which marks the hit and
 * hands the copy back, at once or after the explosion. The shooter in m_Context is the source of
 * target, speed and attack, and it is dropped when the copy is disabled, so a hit reads what it
 * needs first.
 */
#include "game/battle/bullets/BulletBase.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "framework/ui/audio/AudioMgr.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/SoliderBase.h"
#include "game/flow/gameplay/GameSounds.h"
#include "game/flow/ids/EventID.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/pool/InstancePools.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {

// 8-bit channel values brought into 0..1: 44 / 255 is about 0.17. Init sets one of the two at each
// launch, since a pooled copy may last have flown for the other side.
constexpr Hostrun::Color kPlayerTint{44 / 255.f, 108 / 255.f, 194 / 255.f, 1};
constexpr Hostrun::Color kEnemyTint{57 / 255.f, 57 / 255.f, 57 / 255.f, 1};

}  // namespace

// Read only stores the paths; here they become handles to the projectile's own parts.
void BulletBase::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Render, scenit(), m_RenderPath);
    Hostrun::Fields::ResolveInto(m_ParBomb, scenit(), m_BombPath);
}

// From here on Target answers null and Speed and Atk answer 0.
void BulletBase::OnDisabled() {
    // Back in its pool (or gone): the shooter is no longer needed.
    m_Context.reset();
}

void BulletBase::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "render", m_RenderPath);
    Hostrun::Fields::Read(fields, "bomb", m_BombPath);
}

// A copy must point at its own renderer and particle system, not at those of the template it was
// cloned from.
void BulletBase::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Render, map);
    Hostrun::RemapHandle(m_ParBomb, map);
}

Scenit* BulletBase::picture() const {
    Hostrun::SpriteRenderer* render = m_Render.get();
    return render ? render->scenit() : nullptr;
}

// The weights add up to 1, so the curve starts at p0 and ends at p2 but only leans toward p1. At t
// = 0.5 they are 0.25, 0.5 and 0.25: with both ends at height 0 and p1 at height 2, the curve
// peaks at 1.
Vec3 BulletBase::GetBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
}

std::shared_ptr<SoliderBase> BulletBase::Target() const { return m_Context ? m_Context->data().target() : nullptr; }

// Includes the model, so code that has checked this may read trsModel()->position() directly.
bool BulletBase::Lives(const std::shared_ptr<SoliderBase>& unit) {
    return unit && unit->data().hp() > 0 && unit->trsModel();
}

float BulletBase::Speed() const { return m_Context ? m_Context->data().config().bulletSpeed() : 0; }

float BulletBase::ShooterDistanceTo(Vec3 point) const {
    Scenit* model = m_Context ? m_Context->trsModel() : nullptr;
    return model ? (model->position() - point).Length() : 0;
}

float BulletBase::Atk() const { return m_Context ? m_Context->data().atk() : 0.f; }

// Only announces the hit by unit id; no hit points are changed here.
void BulletBase::Damage(const SoliderBase& unit, float atk) {
    Ostra::EventSystem::S().Send(EventID::OnAttackRole, {Hostrun::Boxed(unit.id()), Hostrun::Boxed(atk)});
}

void BulletBase::Init(std::shared_ptr<SoliderBase> context, Scenit* trsFire) {
    // A reused copy starts clean: no tween of an earlier flight, and no hit mark, which would keep
    // OnFrame from doing anything.
    StopFlight();
    m_IsHit = false;
    m_Context = std::move(context);
    m_TrsFire = trsFire;
    m_Range = m_Context ? m_Context->data().config().atkRange() : 0;
    // A living target is kept; the shooter looks for a new one only when its current one is dead,
    // gone or without a model.
    if (m_Context && !Lives(m_Context->data().target())) m_Context->GetTarget();
    if (trsFire) scenit()->SetPosition(trsFire->position());
    scenit()->SetActive(true);
    const bool player = m_Context && m_Context->isPlayer();
    if (Hostrun::SpriteRenderer* render = m_Render.get()) {
        render->scenit()->SetActive(true);
        render->color = player ? kPlayerTint : kEnemyTint;
    }
    // The sign mirrors the projectile for enemies. Taking the absolute value first keeps reuse
    // stable: a copy left at -1 by an enemy becomes 1 for a player and -1 again for an enemy.
    const float s = std::abs(scenit()->localScale().x);
    scenit()->SetLocalScale({player ? s : -s, s, s});
    if (Hostrun::ParticleSystem* bomb = m_ParBomb.get()) bomb->scenit()->SetActive(false);
    // Comes last because the overrides read the shooter, position, scale and range set above, and
    // may already end the flight.
    MoveToTarget();
}

void BulletBase::StopFlight() { Hostrun::Tweens::Kill(scenit()); }

void BulletBase::HitAtEnd(Hostrun::Tween tween) {
    tween.SetEase(Hostrun::Ease::Linear).OnComplete(Hostrun::Guarded(this, [](BulletBase& bullet) { bullet.HitTarget(); }));
}

void BulletBase::MoveToTarget() {
    const std::shared_ptr<SoliderBase> target = Target();
    if (!Lives(target)) return ShowBomb();
    const Vec3 at = target->trsModel()->position();
    const float speed = Speed();
    // The time comes from the shooter's model, not from the muzzle: 6 units at speed 12 take 0.5
    // s. A speed of 0 gives a flight of no duration instead of a division by zero.
    const float seconds = speed > 0 ? ShooterDistanceTo(at) / speed : 0;
    HitAtEnd(Hostrun::Tweens::Move(scenit(), at + Vec3{0, kAimAbove, 0}, seconds));
}

void BulletBase::OnFrame() {
    if (m_IsHit) return;
    const std::shared_ptr<SoliderBase> target = Target();
    if (!Lives(target)) return;
    // Only x counts, whatever the height: a target at x 3 is hit from 2.75 but not yet from 2.6.
    if (std::abs(scenit()->position().x - target->trsModel()->position().x) >= kHitWidth) return;
    // Read before ShowBomb, which may return the copy to its pool at once and so drop the shooter.
    // The target is held by the local pointer.
    const float atk = Atk();
    StopFlight();
    ShowBomb();
    Damage(*target, atk);
}

void BulletBase::HitTarget() {
    const std::shared_ptr<SoliderBase> target = Target();
    // The flight ends 0.5 above the place the target had at launch. One that has since moved 0.8
    // sideways is about 0.94 away and is hit; at 0.9 it is about 1.03 away and is missed.
    const bool near = Lives(target) && (target->trsModel()->position() - scenit()->position()).Length() < kNearHit;
    const float atk = Atk();
    ShowBomb();
    if (near) Damage(*target, atk);
}

void BulletBase::ShowBomb() {
    m_IsHit = true;
    Hostrun::ParticleSystem* bomb = m_ParBomb.get();
    if (!bomb) return ReturnToPool();
    bomb->scenit()->SetActive(true);
    bomb->Play(true);
    // Hides only the picture, as the explosion still has to show; Init switches it on again.
    if (Scenit* pic = picture()) pic->SetActive(false);
    ReturnToPool(kExplosionSeconds);
}

void BulletBase::Blast(std::string_view sound) {
    // Taken first: without an explosion the projectile leaves at once.
    const std::shared_ptr<SoliderBase> from = m_Context;
    const Vec3 at = scenit()->position();
    const float range = m_Range;
    ShowBomb();
    if (!sound.empty())
        if (Ostra::AudioMgr* audio = Ostra::AudioMgr::S()) audio->PlaySound(SoundRes(sound), false);
    if (!from) return;
    // Asks the local pointer, since m_Context may be empty by now.
    const float atk = from->data().atk();
    // The list does not change while the hits kill.
    for (const auto& unit : FoesWithin(*from, at, range)) Damage(*unit, atk);
}

std::vector<std::shared_ptr<SoliderBase>> BulletBase::FoesWithin(const SoliderBase& shooter, Vec3 at, float radius) {
    BattleMgr* mgr = BattleMgr::S();
    if (!mgr) return {};
    if (!shooter.isPlayer()) return mgr->GetPlayerSolidersRange(at, radius);
    const auto enemies = mgr->GetEnemySolidersRange(at, radius);
    // Copied one by one into base pointers; a vector of a derived pointer type does not convert as
    // a whole.
    return {enemies.begin(), enemies.end()};
}

void BulletBase::FaceTarget() {
    const std::shared_ptr<SoliderBase> target = Target();
    Scenit* model = target ? target->trsModel() : nullptr;
    if (!model) return;
    const Vec3 toward = model->position() - scenit()->position();
    // A zero vector has no direction to look along, so the rotation is then left as it is.
    if (toward.Length() > 0) scenit()->SetRotation(Hostrun::Quat::LookRotation(toward));
}

void BulletBase::ReturnToPool(float delay) {
    // Ends the flight even when the return is delayed, so its completion cannot call HitTarget
    // while the explosion shows.
    StopFlight();
    Hostrun::InstancePools& pools = Hostrun::InstancePools::Current();
    // A copy that is not out of the pool, such as one already returned, is left alone.
    if (pools.IsSpawned(scenit())) pools.Despawn(scenit(), delay);
}

}  // namespace Tambro::Game
