#pragma once
// The unit view controller: the behaviour on a unit's model that plays its
// body animations, switches its dust and muzzle flash, marches it in and
// carries out the attacks its unit's timer asks for. A ranged soldier's
// template carries this class or one of its kinds (SoliderKinds.h); melee
// units get one of the melee controllers (melee/CloseCombatCtrls.h).
//
// The base class marches the model's local x to the given x in 3 s of game
// time (the unit can attack and be targeted on arrival, its first attack on
// the next tick) and fires one projectile per shot, the row's `bullet`,
// taken from the pool package under the model's parent.
//
// Template fields (paths from the model; each optional): "body" (the
// skeletal animator, else the first one on or under the model), "muzzle"
// (where projectiles appear, else the model), "parFire" and "parMove" (the
// flash and dust particle systems). Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "game/battle/units/ISoliderAnimCtrl.h"

namespace Hostrun {
class ParticleSystem;
class Scenit;
class SkeletalAnimator;
class SkeletalEntry;
}  // namespace Hostrun

namespace Tambro::Game {

class BulletBase;
class SoliderData;

class SoliderAnimCtrl : public Hostrun::Behaviour, public ISoliderAnimCtrl {
public:
    static constexpr float kMarchSeconds = 3;

    Hostrun::Handle<Hostrun::SkeletalAnimator> m_AnimBody;
    Hostrun::Handle<Hostrun::Scenit> m_TrsFire;
    Hostrun::Handle<Hostrun::ParticleSystem> m_ParFire;
    Hostrun::Handle<Hostrun::ParticleSystem> m_ParMove;

    Hostrun::Scenit* trsFire() const;
    Hostrun::ParticleSystem* parFire() const { return m_ParFire.get(); }
    void parFire(Hostrun::ParticleSystem* p);
    Hostrun::ParticleSystem* parMove() const { return m_ParMove.get(); }
    void parMove(Hostrun::ParticleSystem* p);
    // The owning unit, or null before MoveToStart and once it is gone.
    std::shared_ptr<SoliderBase> context() const { return m_Context.lock(); }

    // Plays `animName` on track `layer`; one already playing there with the
    // same loop flag goes on and is answered. Null without an animator.
    Hostrun::SkeletalEntry* PlayBodyAnim(std::string_view animName, bool loop = true, int layer = 0);
    // Whether track 0 plays that animation now.
    bool BodyPlays(std::string_view animName) const;

    // Empty here and in the ranged kinds.
    void Tick(float deltaTime) override;
    void MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) override;
    // Dust off, "idle".
    void Idle() override;
    // Dust on, "move".
    void Move() override;
    // Dust off, "attack", the row's attack sound.
    void Attack() override;
    // Faces the target (or asks the unit for a random one), the flash, one
    // projectile.
    void OpenFire() override;

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void StartDust();
    void StopDust();
    void PlayFlash();
    void PlayAttackSound();
    // Scale x positive when the target stands at or right of the model,
    // negative left of it; nothing without a target.
    void FaceTarget();
    // An instance of the row's projectile from the pool package, or null
    // when the pool gives none.
    Hostrun::Scenit* TakeBullet() const;
    // Starts the instance's projectile under the model's parent; null (and
    // the instance left as it is) when it carries none.
    BulletBase* Launch(Hostrun::Scenit& instance);
    // The row's atkCount projectiles, `interval` s of game time apart; a shot
    // the pool gives no instance for is lost after a frame. With
    // `onePerAttack` each launch ends the unit's attack until it is allowed
    // again.
    Hostrun::Routine Volley(float interval, bool onePerAttack);
    // The unit's data; null without a unit.
    SoliderData* unitData() const;
    bool isPlayerUnit() const;

    std::weak_ptr<SoliderBase> m_Context;

private:
    std::string m_BodyPath, m_FirePath, m_ParFirePath, m_ParMovePath;
};

}  // namespace Tambro::Game
