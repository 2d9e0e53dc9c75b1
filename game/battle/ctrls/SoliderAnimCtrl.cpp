/*
 * Carries out a unit's orders on its model: animations, dust, flash, sound, the march in and the
 * shots. MoveToStart binds the unit through a weak pointer. Without a living unit, sounds, facing
 * and shots do nothing, while the body animations still play. Every projectile goes through
 * TakeBullet, which gets an instance from the pool, and Launch, which starts it; OpenFire does
 * this once and Volley repeats it over time. The animator, muzzle and particle systems come from
 * template paths, and each may be missing.
 */
#include "game/battle/ctrls/SoliderAnimCtrl.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "framework/ui/audio/AudioMgr.h"
#include "game/battle/bullets/BulletBase.h"
#include "game/battle/effects/EffectControl.h"
#include "game/battle/units/SoliderBase.h"
#include "game/flow/gameplay/GameSounds.h"
#include "platform/anim/Skeletal.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/pool/InstancePools.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Scenit;

void SoliderAnimCtrl::OnCreated() {
    Hostrun::Fields::ResolveInto(m_AnimBody, scenit(), m_BodyPath);
    if (!m_AnimBody) m_AnimBody = scenit()->GetBehaviourInChildren<Hostrun::SkeletalAnimator>(true);
    // A muzzle that is already set wins over the path.
    if (!m_TrsFire && !m_FirePath.empty()) m_TrsFire = Hostrun::Fields::Resolve(scenit(), m_FirePath);
    Hostrun::Fields::ResolveInto(m_ParFire, scenit(), m_ParFirePath);
    Hostrun::Fields::ResolveInto(m_ParMove, scenit(), m_ParMovePath);
}

void SoliderAnimCtrl::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "body", m_BodyPath);
    Hostrun::Fields::Read(fields, "muzzle", m_FirePath);
    Hostrun::Fields::Read(fields, "parFire", m_ParFirePath);
    Hostrun::Fields::Read(fields, "parMove", m_ParMovePath);
}

// Points a clone's handles at its own parts, so that it does not drive those of the model it was
// copied from.
void SoliderAnimCtrl::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_AnimBody, map);
    Hostrun::RemapHandle(m_TrsFire, map);
    Hostrun::RemapHandle(m_ParFire, map);
    Hostrun::RemapHandle(m_ParMove, map);
}

void SoliderAnimCtrl::parFire(Hostrun::ParticleSystem* p) { m_ParFire = p; }
void SoliderAnimCtrl::parMove(Hostrun::ParticleSystem* p) { m_ParMove = p; }

Scenit* SoliderAnimCtrl::trsFire() const {
    Scenit* fire = m_TrsFire.get();
    return fire ? fire : scenit();
}

// The pointer does not keep the unit alive, so fetch it anew after any wait instead of holding it
// across one.
SoliderData* SoliderAnimCtrl::unitData() const {
    std::shared_ptr<SoliderBase> unit = context();
    return unit ? &unit->data() : nullptr;
}

bool SoliderAnimCtrl::isPlayerUnit() const {
    std::shared_ptr<SoliderBase> unit = context();
    return unit && unit->isPlayer();
}

Hostrun::SkeletalEntry* SoliderAnimCtrl::PlayBodyAnim(std::string_view animName, bool loop, int layer) {
    Hostrun::SkeletalAnimator* body = m_AnimBody.get();
    if (!body) return nullptr;
    Hostrun::SkeletalEntry* current = body->GetCurrent(layer);
    // Repeated orders let the running animation go on instead of starting it over. A change of the
    // loop flag alone does restart it.
    if (current && current->animationName() == animName && current->loop() == loop) return current;
    return body->SetAnimation(layer, animName, loop);
}

bool SoliderAnimCtrl::BodyPlays(std::string_view animName) const {
    Hostrun::SkeletalAnimator* body = m_AnimBody.get();
    Hostrun::SkeletalEntry* current = body ? body->GetCurrent(0) : nullptr;
    return current && current->animationName() == animName;
}

void SoliderAnimCtrl::StartDust() {
    if (Hostrun::ParticleSystem* dust = m_ParMove.get()) {
        // StopDust switches the whole object off, so it has to be active again before it can play.
        dust->scenit()->SetActive(true);
        dust->Play(true);
    }
}

void SoliderAnimCtrl::StopDust() {
    if (Hostrun::ParticleSystem* dust = m_ParMove.get()) dust->scenit()->SetActive(false);
}

void SoliderAnimCtrl::PlayFlash() {
    if (Hostrun::ParticleSystem* flash = m_ParFire.get()) {
        flash->scenit()->SetActive(true);
        flash->Play(true);
    }
}

void SoliderAnimCtrl::PlayAttackSound() {
    SoliderData* data = unitData();
    if (!data || data->config().atkSound().empty()) return;
    if (Ostra::AudioMgr* audio = Ostra::AudioMgr::S()) audio->PlaySoundShoot(SoundRes(data->config().atkSound()));
}

void SoliderAnimCtrl::Tick(float) {}

void SoliderAnimCtrl::Move() {
    StartDust();
    PlayBodyAnim("move");
}

void SoliderAnimCtrl::Idle() {
    StopDust();
    PlayBodyAnim("idle");
}

void SoliderAnimCtrl::Attack() {
    StopDust();
    PlayBodyAnim("attack");
    PlayAttackSound();
}

void SoliderAnimCtrl::MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) {
    // The unit is bound before the tween starts, because the arrival callback reaches its data
    // through it.
    m_Context = context;
    StartDust();
    // Only x is used; y and z of `position` are ignored.
    Hostrun::Tweens::LocalMoveX(scenit(), position.x, kMarchSeconds)
        .SetEase(Hostrun::Ease::Linear)
        .SetUpdate(Hostrun::UpdateClock::Game)
        .OnComplete(Hostrun::Guarded(this, [](SoliderAnimCtrl& ctrl) {
            // The unit may be gone before the three seconds are over; then the flags stay
            // untouched.
            SoliderData* data = ctrl.unitData();
            if (!data) return;
            ctrl.Idle();
            data->canAttack = true;
            data->isInit = true;
            // The timer starts full, so the unit need not wait out an interval after arriving.
            data->attackTime = data->config().atkTime();
            ctrl.StopDust();
        }));
    Move();
}

void SoliderAnimCtrl::FaceTarget() {
    std::shared_ptr<SoliderBase> unit = context();
    std::shared_ptr<SoliderBase> target = unit ? unit->data().target() : nullptr;
    Scenit* theirs = target ? target->trsModel() : nullptr;
    if (!theirs) return;
    Hostrun::Vec3 scale = scenit()->localScale();
    // Taking the absolute value first makes repeated calls harmless: a scale of -1.2 becomes 1.2
    // for a target on the right and stays -1.2 for one on the left.
    scale.x = std::abs(scale.x) * (theirs->position().x < scenit()->position().x ? -1.f : 1.f);
    scenit()->SetLocalScale(scale);
}

// The row names the projectile, EffectControl gives its prefab and the pool an instance; a gap at
// any step answers null.
Scenit* SoliderAnimCtrl::TakeBullet() const {
    SoliderData* data = unitData();
    EffectControl* effects = EffectControl::S();
    Scenit* prefab = data && effects ? effects->GetEffPrefab(data->config().bullet()) : nullptr;
    return prefab ? Hostrun::InstancePools::Current().Spawn(*prefab) : nullptr;
}

BulletBase* SoliderAnimCtrl::Launch(Scenit& instance) {
    auto* bullet = instance.GetBehaviour<BulletBase>();
    std::shared_ptr<SoliderBase> unit = context();
    if (!bullet || !unit) return nullptr;
    // Under the model's parent, the projectile does not follow the model's movement or its
    // mirrored scale. It is placed there before Init starts the flight.
    instance.SetParent(scenit()->parent());
    bullet->Init(unit, trsFire());
    return bullet;
}

// The count is read once at the start, so the volley keeps its length even if the unit dies,
// though Launch then starts nothing.
Hostrun::Routine SoliderAnimCtrl::Volley(float interval, bool onePerAttack) {
    SoliderData* data = unitData();
    const int32_t count = data ? data->config().atkCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        Scenit* instance = TakeBullet();
        if (!instance) {
            // That shot is lost.
            co_await Hostrun::NextFrame();
            continue;
        }
        if (instance->GetBehaviour<BulletBase>()) {
            // The data is fetched again for each shot, since the unit may have gone during the
            // wait.
            if (SoliderData* now = onePerAttack ? unitData() : nullptr) now->canAttack = false;
            Launch(*instance);
        }
        // The wait also follows the last shot: three shots 0.1 s apart keep the routine running
        // for 0.3 s.
        co_await Hostrun::WaitSeconds(interval);
    }
}

void SoliderAnimCtrl::OpenFire() {
    std::shared_ptr<SoliderBase> unit = context();
    if (!unit) return;
    // The target is settled before Launch, which hands the unit to the projectile. A unit that has
    // to ask for a target does not turn toward it with this shot.
    if (unit->data().hasTarget())
        FaceTarget();
    else
        unit->GetRandomTarget();
    PlayFlash();
    // Without an instance the flash still shows but nothing flies.
    if (Scenit* instance = TakeBullet()) Launch(*instance);
}

}  // namespace Tambro::Game
