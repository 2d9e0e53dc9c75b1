#pragma once
// The melee AI: the unit view controllers of melee units, each a small state
// machine (FSM.h) stepped by the unit's tick once the unit has marched in.
//
// Player units patrol right up to their own bound (m_MaxR, 1.5 ± 1), look
// for an enemy within 1.0 every second, track it to 0.7 in front of it and
// strike while it stays within 1.5; with nobody in reach past their bound
// they take any enemy on the field, else walk back and stand. A melee enemy
// they lock on to (the "MessageCallLocked" message) fights them from then on.
// Enemy units walk left to their bound (m_MinL, 2.2 to 2.7 right of the
// base), turning to the player unit they find within 1.0, and attack the
// base once past it, turning away to any player unit that comes right of it.
// After a kill a player unit pauses 0.5 s of real time without striking; an
// enemy pauses its row's atkTime and keeps its attack timer running.
//
// Units decide when they strike (their attack timer while canAttack is set);
// these controllers move them, pick targets, set canAttack and deal the hit.
// Main thread only.
#include <memory>
#include <optional>
#include <string_view>

#include "game/battle/ctrls/SoliderAnimCtrl.h"
#include "game/battle/melee/FSM.h"
#include "platform/scene/Message.h"

namespace Tambro::Game {

// What the two melee machines share: the tick, the march in, the facing,
// the idle look and the strike.
class SoliderCloseCombatAnimCtrl : public SoliderAnimCtrl {
public:
    float m_PatrolInterval = 1;

    // Steps the machine (there is none before MoveToStart).
    void Tick(float deltaTime) override;
    // Dust off; "idle" unless "attack" plays.
    void Idle() override;
    // The flash, and the hit on a living target; no distance test.
    void OpenFire() override;

    const FSM* fsm() const { return m_Fsm ? &*m_Fsm : nullptr; }
    int lrSide() const { return m_LRSide; }
    bool isKillCold() const { return _isKillCold; }

protected:
    // Marches the model's local x to `x` in 3 s of game time; on arrival the
    // unit is in and the machine switches to "Patrol" at once.
    void MarchIn(float x);
    void Request(SoliderCloseCombatFSMState state, bool immediate = false);
    // The pause after a kill: `seconds` of real time, then the unit looks for
    // a target in reach and patrols at once.
    void StartKillPause(float seconds);
    bool InState(SoliderCloseCombatFSMState state) const;
    // Facing right (1) or left (-1), by the sign of the scale's x.
    void Face(int side);
    void FaceToward(const SoliderBase& target);
    // The unit's target while it lives, else null.
    std::shared_ptr<SoliderBase> LivingTarget() const;
    // Whether the unit is gone or dead (its machine then has nothing to do).
    bool UnitDown() const;
    float x() const;
    float speed() const;

    std::optional<FSM> m_Fsm;
    float m_DeltaTime = 0;
    int m_LRSide = 1;
    float m_PatrolTimer = 0;
    bool _isKillCold = false;
};

class SoliderPlayerCloseCombatAnimCtrl : public SoliderCloseCombatAnimCtrl {
public:
    static constexpr float kMaxR = 1.5f;
    static constexpr float kReach = 1.0f;
    static constexpr float kApproach = 0.7f;
    static constexpr float kStrikeDistance = 0.3f;
    static constexpr float kLeaveDistance = 1.5f;
    static constexpr float kPatrolPace = 0.7f;
    static constexpr float kKillPause = 0.5f;

    float m_MaxR = kMaxR;
    Hostrun::Vec3 _backDir;
    Hostrun::Vec3 _trackDesOffset;

    void MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) override;

    // The unit's target from its in-reach query, or any enemy on the field;
    // true when that one lives (then locked on and tracked).
    bool SearchEnemyAndTrack(bool isAllScreen);

    void IdleEnter();
    void IdleUpdate();
    void PatrolEnter();
    void PatrolUpdate();
    void UpdatePatrolMove();
    void TrackEnter();
    void TrackUpdate();
    void AttackEnter();
    void AttackUpdate();
    void AttackExit();

private:
    // Tells a melee enemy without a soldier to fight that it fights this one.
    void LockOn(const std::shared_ptr<SoliderBase>& target);
};

class SoliderEnemyCombatAnimCtrl : public SoliderCloseCombatAnimCtrl, public Hostrun::IMessageReceiver {
public:
    static constexpr float kBoundBeyondBase = 2.2f;
    static constexpr float kStrikeDistance = 0.6f;
    static constexpr float kLeaveDistance = 1.5f;
    static constexpr float kBasePace = 0.7f;
    static constexpr float kHeightSlack = 0.2f;

    float m_MinL = 0;
    float m_CheckMoveTimer = 0;
    float m_CheckMoveInterval = 0.2f;
    float _randBasementY = 0;

    void MoveToStart(std::shared_ptr<SoliderBase> context, Hostrun::Vec3 position) override;
    // A player melee unit locked on: it becomes the target.
    void MessageCallLocked(const std::shared_ptr<SoliderBase>& unit);
    bool OnMessage(std::string_view name, const Hostrun::Boxed& arg) override;

    void PatrolEnter();
    void PatrolUpdate();
    void AttackEnter();
    void AttackUpdate();
    void AttackExit();
};

}  // namespace Tambro::Game
