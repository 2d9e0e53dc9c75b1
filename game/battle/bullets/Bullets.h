#pragma once
// The kinds of projectile that templates carry, besides BulletBase:
//
//   arrow     the straight flight, turned toward its target
//   bomb      falls (0.5, -1.5) from where it is released, in bulletSpeed
//             seconds, then a blast
//   flame     stays, turned toward the target, and hits it atkCount times
//             0.2 s apart (the first at once); back in its pool 0.2 s after
//             the last
//   grenade   a curve through the midpoint raised by the row's heightOffset,
//             then a blast
//   laser     turned toward the target, hits it 0.8 s of real time later and
//             leaves 1 s after that
//   missile   picks a random target for its shooter, hops 1.3 forward, then
//             flies to 0.5 short of it, then a blast
//   pellet    flies off the side its shooter faces at a random speed and
//             height, hitting the first foe it comes within 0.4 of; one that
//             reaches the edge deals nothing
//   stone     the straight flight to 0.1 above the target, then a blast
//
// A blast hits every foe of the shooter within the row's atkRange (the base
// only when the player has no living unit). Main thread only.
#include "game/battle/bullets/BulletBase.h"
#include "platform/scene/Routine.h"

namespace Tambro::Game {

class BulletArrow : public BulletBase {
public:
    void MoveToTarget() override;
};

class BulletBomb : public BulletBase {
public:
    static constexpr Hostrun::Vec3 kFall{0.5f, -1.5f, 0};

    void OnFrame() override {}
    void MoveToTarget() override;
    void HitTarget() override;
};

class BulletFire : public BulletBase {
public:
    static constexpr float kTickSeconds = 0.2f;

    void OnFrame() override {}
    void MoveToTarget() override;
    // The shooter's target, dead or alive.
    void HitTarget() override;

private:
    Hostrun::Routine Burn(int32_t ticks);
};

class BulletGrenade : public BulletBase {
public:
    static constexpr float kPathPoints[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

    void OnFrame() override {}
    void MoveToTarget() override;
    void HitTarget() override;
};

class BulletLaser : public BulletBase {
public:
    static constexpr float kHitDelay = 0.8f;
    static constexpr float kLeaveDelay = 1;

    void OnFrame() override {}
    void MoveToTarget() override;
    void HitTarget() override;

private:
    // `step` after `seconds` of real time, while the laser is out.
    void After(float seconds, void (*step)(BulletLaser&));
};

class BulletMissile : public BulletBase {
public:
    static constexpr float kHop = 1.3f;
    static constexpr float kHopSeconds = 0.2f;
    static constexpr float kTurnSeconds = 0.1f;

    void OnFrame() override {}
    void MoveToTarget() override;
    void HitTarget() override;
};

class BulletShotgun : public BulletBase {
public:
    static constexpr float kContact = 0.4f;

    // The first foe within 0.4.
    void OnFrame() override;
    void MoveToTarget() override;
    void HitTarget() override {}
};

class BulletStone : public BulletBase {
public:
    static constexpr float kAimAboveStone = 0.1f;

    void OnFrame() override {}
    void MoveToTarget() override;
    void HitTarget() override;
};

// Allows BulletBase and its kinds in the behaviour registry, for templates.
void RegisterBullets();

}  // namespace Tambro::Game
