#pragma once
// The ranged kinds of unit view controller that templates carry:
//
//   helicopter      plays "idle" where others play "attack"; leaves its dust
//   horse cart      crosses the screen again and again from where it stood,
//                   at the height of a random foe, and strikes its target
//                   when an attack falls within 0.1 of its hit line
//   plane           passes like the cart, climbing toward its target, and
//                   drops the row's atkCount bombs 0.2 s apart when an attack
//                   falls within 1 of its hit line
//   rocket launcher a volley of atkCount projectiles 0.3 s apart
//   shotgun         atkCount pellets in the same frame
//
// The cart and the plane are targets from their first frame; their unit may
// attack once per pass. Hit lines: x = 3 for the player's, -4 for the
// enemy's (the plane aims at its target instead when it stands left of 6.5).
// A pass lasts (W/100 + 1) x 0.5 s, W the root canvas's width. Main thread
// only.
#include "game/battle/ctrls/SoliderAnimCtrl.h"
#include "platform/scene/Routine.h"

namespace Tambro::Game {

class SoliderHelicopterAnimCtrl : public SoliderAnimCtrl {
public:
    void Idle() override;
    void Attack() override;
};

// The cart's and the plane's passes.
class SoliderPassAnimCtrl : public SoliderAnimCtrl {
public:
    static constexpr float kPlayerHitLine = 3;
    static constexpr float kEnemyHitLine = -4;
    static constexpr float kSecondsPerUnit = 0.5f;

    Hostrun::Vec3 m_StartPos;
    float m_TargetX = 0;

    // Where it stood becomes its start; it is in at once.
    void MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) override;
    // One pass across the screen, then the next.
    virtual void LoopMove() = 0;

protected:
    // A new random target and a new attack, the hit line of the unit's side.
    void BeginPass();
    // Moves the model by (±w, dy) over w x 0.5 s, w = W/100 + 1, toward the
    // other side of where it started; then the next pass.
    void Pass(float dy);
    // The unit's target when it lives, else null.
    std::shared_ptr<SoliderBase> LivingTarget() const;
};

class SoliderHourseCarAnimCtrl : public SoliderPassAnimCtrl {
public:
    static constexpr float kHitReach = 0.1f;

    void Idle() override;
    void Attack() override;
    void OpenFire() override;
    void LoopMove() override;
};

class SoliderPlaneAnimCtrl : public SoliderPassAnimCtrl {
public:
    static constexpr float kHitReach = 1;
    static constexpr float kBombInterval = 0.2f;
    // A target at or right of this x is not aimed at.
    static constexpr float kAimLimit = 6.5f;
    static constexpr float kClimb = 1.5f;

    Hostrun::RoutineId stopCor;

    void Idle() override;
    void Attack() override;
    void OpenFire() override;
    void LoopMove() override;
    Hostrun::Routine PushBomb();
};

class SoliderRocketAnimCtrl : public SoliderAnimCtrl {
public:
    static constexpr float kRocketInterval = 0.3f;

    void Idle() override;
    void Attack() override;
    void OpenFire() override;
    Hostrun::Routine PushRocket();
};

class SoliderShotgunAnimCtrl : public SoliderAnimCtrl {
public:
    void OpenFire() override;
};

// Allows the controllers in the behaviour registry, for templates.
void RegisterSoliderAnimCtrls();

}  // namespace Tambro::Game
