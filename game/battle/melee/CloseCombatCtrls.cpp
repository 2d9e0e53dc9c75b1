/*
 * Steers melee units from the march in until they are down. MoveToStart builds the state machine
 * and starts a tween whose end puts it in Patrol; after that a Tick either runs the current
 * state's update or takes a requested switch. The target is kept in the unit's data, where
 * searches and LockOn's message can replace it, so the callbacks read it afresh. Attack only sets
 * canAttack and watches the target, while OpenFire sends the hit as an event.
 */
#include "game/battle/melee/CloseCombatCtrls.h"

#include <cmath>

#include "framework/core/events/EventSystem.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/manager/Battlefield.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/SoliderBase.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/util/EngineRandom.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Vec3;
using State = SoliderCloseCombatFSMState;

namespace {

float Distance(const SoliderBase& a, const Hostrun::Scenit& b) {
    return (a.trsModel()->position() - b.position()).Length();
}

// The base's model, else none.
std::shared_ptr<Basement> TheBase() {
    BattleMgr* mgr = BattleMgr::S();
    BattleData* data = mgr ? mgr->data() : nullptr;
    return data ? data->basement() : nullptr;
}

float BaseX() {
    const std::shared_ptr<Basement> base = TheBase();
    Hostrun::Scenit* model = base ? base->trsModel() : nullptr;
    return model ? model->position().x : Battlefield::BaseX();
}

}  // namespace

// Shared ---------------------------------------------------------------------------

void SoliderCloseCombatAnimCtrl::Tick(float deltaTime) {
    // Stored first, since the state callbacks take no argument and read their step from it.
    m_DeltaTime = deltaTime;
    if (m_Fsm) m_Fsm->Update();
}

void SoliderCloseCombatAnimCtrl::Idle() {
    StopDust();
    if (!BodyPlays("attack")) PlayBodyAnim("idle");
}

void SoliderCloseCombatAnimCtrl::OpenFire() {
    PlayFlash();
    const std::shared_ptr<SoliderBase> unit = context();
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    if (!unit || !target) return;
    Ostra::EventSystem::S().Send(EventID::OnAttackRole,
                                 {Hostrun::Boxed(target->id()), Hostrun::Boxed(unit->data().atk())});
}

void SoliderCloseCombatAnimCtrl::MarchIn(float x) {
    Move();
    // Until this ends the machine has no current state, so a Tick runs no callback.
    Hostrun::Tweens::LocalMoveX(scenit(), x, kMarchSeconds)
        .SetEase(Hostrun::Ease::Linear)
        .OnComplete(Hostrun::Guarded(this, [](SoliderCloseCombatAnimCtrl& ctrl) {
            SoliderData* data = ctrl.unitData();
            if (!data) return;
            data->isInit = true;
            ctrl.Request(State::Patrol, true);
        }));
}

void SoliderCloseCombatAnimCtrl::StartKillPause(float seconds) {
    // Keeps AttackUpdate, which still runs during the pause, from starting a second one.
    _isKillCold = true;
    Ostra::CustomExtensions::CallWithDelay(
        this,
        Hostrun::Guarded(this,
                         [](SoliderCloseCombatAnimCtrl& ctrl) {
                             const std::shared_ptr<SoliderBase> unit = ctrl.context();
                             if (!unit) return;
                             // The search comes before the switch, so Patrol starts with its
                             // result. The flag falls last, after the immediate request has run
                             // AttackExit and PatrolEnter.
                             unit->GetTarget();
                             ctrl.Request(State::Patrol, true);
                             ctrl._isKillCold = false;
                         }),
        seconds);
}

void SoliderCloseCombatAnimCtrl::Request(State state, bool immediate) {
    // The enemy machine has no Idle or Track; asking it for one would only log a warning.
    if (m_Fsm) m_Fsm->SetNextState(std::string(StateName(state)), immediate);
}

bool SoliderCloseCombatAnimCtrl::InState(State state) const {
    return m_Fsm && m_Fsm->GetCurrState() == StateName(state);
}

void SoliderCloseCombatAnimCtrl::Face(int side) {
    m_LRSide = side;
    Vec3 scale = scenit()->localScale();
    scale.x = std::abs(scale.x) * static_cast<float>(side);
    scenit()->SetLocalScale(scale);
}

void SoliderCloseCombatAnimCtrl::FaceToward(const SoliderBase& target) {
    if (Hostrun::Scenit* theirs = target.trsModel()) Face(theirs->position().x >= scenit()->position().x ? 1 : -1);
}

std::shared_ptr<SoliderBase> SoliderCloseCombatAnimCtrl::LivingTarget() const {
    const std::shared_ptr<SoliderBase> unit = context();
    std::shared_ptr<SoliderBase> target = unit ? unit->data().target() : nullptr;
    // A target without a model counts as none, so callers may use the result's trsModel()
    // unchecked.
    return target && target->data().hp() > 0 && target->trsModel() ? target : nullptr;
}

bool SoliderCloseCombatAnimCtrl::UnitDown() const {
    const SoliderData* data = unitData();
    // False also means that unitData() is there, which AttackUpdate relies on.
    return !data || data->hp() <= 0;
}

float SoliderCloseCombatAnimCtrl::x() const { return scenit()->localPosition().x; }

float SoliderCloseCombatAnimCtrl::speed() const {
    const SoliderData* data = unitData();
    return data ? data->config().moveSpeed() : 0;
}

// Player ---------------------------------------------------------------------------

void SoliderPlayerCloseCombatAnimCtrl::MoveToStart(std::shared_ptr<SoliderBase> context, Vec3 position) {
    // The machine is the controller's own, so its callbacks cannot outlive it.
    m_Fsm.emplace();
    // No state is added as default, so the machine stays without one during the march; MarchIn's
    // end requests the first.
    m_Fsm->AddState("None", nullptr, nullptr, nullptr);
    m_Fsm->AddState("Idle", [this] { IdleEnter(); }, [this] { IdleUpdate(); }, nullptr);
    m_Fsm->AddState("Patrol", [this] { PatrolEnter(); }, [this] { PatrolUpdate(); }, nullptr);
    m_Fsm->AddState("Track", [this] { TrackEnter(); }, [this] { TrackUpdate(); }, nullptr);
    m_Fsm->AddState("Attack", [this] { AttackEnter(); }, [this] { AttackUpdate(); }, [this] { AttackExit(); });
    m_Context = context;
    m_LRSide = 1;
    // Between 0.5 and 2.5, drawn for each unit, so a group's units do not all halt at the same x.
    m_MaxR = kMaxR + EngineRandom::Range(-1.f, 1.f);
    MarchIn(position.x);
}

void SoliderPlayerCloseCombatAnimCtrl::LockOn(const std::shared_ptr<SoliderBase>& target) {
    // Ranged enemies are left alone, and so is one already set on a soldier; a melee enemy aimed
    // at the base or at nothing is redirected.
    if (target->data().config().isFarAtk()) return;
    const std::shared_ptr<SoliderBase> theirs = target->data().target();
    if (theirs && !theirs->isBasement()) return;
    if (Hostrun::Scenit* model = target->trsModel())
        Hostrun::SendMessage(*model, "MessageCallLocked", Hostrun::Boxed::Of(context()));
}

bool SoliderPlayerCloseCombatAnimCtrl::SearchEnemyAndTrack(bool isAllScreen) {
    const std::shared_ptr<SoliderBase> unit = context();
    if (!unit) return false;
    if (isAllScreen)
        unit->GetRandomTarget();
    else
        unit->GetTarget();
    // Both queries leave their find in the unit's data, where LivingTarget reads it; a dead one
    // counts as no find.
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    if (!target) return false;
    LockOn(target);
    // While already tracking, the unit keeps its state: TrackEnter does not run again and the new
    // target is chased from here.
    if (!InState(State::Track)) Request(State::Track);
    return true;
}

void SoliderPlayerCloseCombatAnimCtrl::IdleEnter() {
    m_PatrolTimer = 0;
    // A point 0.1 inside the bound at a random height. Only the direction is kept, so the unit
    // stops once it has crossed the bound, not at the point.
    const Vec3 back{m_MaxR - 0.1f, EngineRandom::Range(-3.3f, 3.3f), 0};
    _backDir = (back - scenit()->position()).Normalized();
}

void SoliderPlayerCloseCombatAnimCtrl::IdleUpdate() {
    if (UnitDown()) return Request(State::None, true);
    if (x() > m_MaxR) {
        Face(-1);
        scenit()->SetPosition(scenit()->position() + _backDir * (speed() * m_DeltaTime));
        if (!BodyPlays("move")) Move();
    } else {
        Face(1);
        Idle();
    }
    m_PatrolTimer -= m_DeltaTime;
    if (m_PatrolTimer >= 0) return;
    m_PatrolTimer = m_PatrolInterval;
    if (SearchEnemyAndTrack(false)) return;
    // With nobody in reach, a standing unit goes for any enemy on the field.
    const std::shared_ptr<SoliderBase> unit = context();
    unit->GetRandomTarget();
    if (const std::shared_ptr<SoliderBase> target = LivingTarget()) {
        LockOn(target);
        Request(State::Track);
    }
}

void SoliderPlayerCloseCombatAnimCtrl::PatrolEnter() {
    Move();
    // Zero makes the first PatrolUpdate with a positive delta search at once.
    m_PatrolTimer = 0;
}

void SoliderPlayerCloseCombatAnimCtrl::PatrolUpdate() {
    if (UnitDown()) return Request(State::None, true);
    m_PatrolTimer -= m_DeltaTime;
    if (m_PatrolTimer < 0) {
        m_PatrolTimer = m_PatrolInterval;
        if (SearchEnemyAndTrack(false)) return;
    }
    UpdatePatrolMove();
}

void SoliderPlayerCloseCombatAnimCtrl::UpdatePatrolMove() {
    // Past the bound the whole field is searched at this very update, without waiting for the
    // timer.
    if (x() > m_MaxR) {
        if (!SearchEnemyAndTrack(true)) Request(State::Idle);
        return;
    }
    // At speed 1 and a delta of 0.05 the step is 0.7 * 0.05 = 0.035. A step that would pass the
    // bound is not taken, and Idle then holds the unit where it is.
    const float next = x() + speed() * kPatrolPace * m_DeltaTime;
    if (next > m_MaxR) return Request(State::Idle);
    Face(1);
    Vec3 local = scenit()->localPosition();
    local.x = next;
    scenit()->SetLocalPosition(local);
}

void SoliderPlayerCloseCombatAnimCtrl::TrackEnter() {
    Move();
    // Facing comes first because TrackUpdate sets its goal by m_LRSide. The random offset below
    // makes units tracking one target aim at slightly different points.
    if (const std::shared_ptr<SoliderBase> unit = context())
        if (const std::shared_ptr<SoliderBase> target = unit->data().target()) FaceToward(*target);
    _trackDesOffset = {EngineRandom::Range(-0.1f, 0.1f), EngineRandom::Range(-0.1f, 0.1f), 0};
    m_PatrolTimer = m_PatrolInterval;
}

void SoliderPlayerCloseCombatAnimCtrl::TrackUpdate() {
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    if (!target) {
        if (x() <= m_MaxR) return Request(State::Patrol);
        // The state is already Track, so a find brings no TrackEnter; Move restarts the walk here
        // instead.
        if (SearchEnemyAndTrack(true))
            Move();
        else
            Request(State::Idle);
        return;
    }
    const Vec3 here = scenit()->position();
    // With the target at x 2 and the unit facing right, the goal is x 1.3, give or take 0.1.
    // Attack is requested within 0.3 of the goal, so at most about 1.1 from the target. That is
    // under the 1.5 at which AttackUpdate lets go, so a fresh attack is not dropped at once.
    const Vec3 approach =
        target->trsModel()->position() - Vec3{kApproach * static_cast<float>(m_LRSide), 0, 0} + _trackDesOffset;
    if ((approach - here).Length() < kStrikeDistance) return Request(State::Attack);
    const Vec3 step = (approach - here).Normalized() * (speed() * m_DeltaTime);
    Vec3 local = scenit()->localPosition();
    local.x += step.x;
    local.y += step.y;
    scenit()->SetLocalPosition(local);
    FaceToward(*target);
    m_PatrolTimer -= m_DeltaTime;
    if (m_PatrolTimer < 0) {
        m_PatrolTimer = m_PatrolInterval;
        SearchEnemyAndTrack(false);
    }
}

void SoliderPlayerCloseCombatAnimCtrl::AttackEnter() {
    if (SoliderData* data = unitData()) {
        data->attackTime = data->config().atkTime();
        data->canAttack = true;
    }
    _isKillCold = false;
}

void SoliderPlayerCloseCombatAnimCtrl::AttackUpdate() {
    if (UnitDown()) return Request(State::None);
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    if (!target) {
        if (_isKillCold) return;
        // No strikes during the pause; the next AttackEnter allows them again.
        unitData()->canAttack = false;
        StartKillPause(kKillPause);
        return;
    }
    if (!_isKillCold && Distance(*target, *scenit()) > kLeaveDistance) Request(State::Track);
}

void SoliderPlayerCloseCombatAnimCtrl::AttackExit() {
    // The machine runs this on each way out of Attack, to None as well, so the permission to
    // strike does not outlast the state.
    if (SoliderData* data = unitData()) data->canAttack = false;
}

// Enemy ----------------------------------------------------------------------------

void SoliderEnemyCombatAnimCtrl::MoveToStart(std::shared_ptr<SoliderBase> context, Vec3 position) {
    m_Fsm.emplace();
    m_Fsm->AddState("None", nullptr, nullptr, nullptr);
    m_Fsm->AddState("Patrol", [this] { PatrolEnter(); }, [this] { PatrolUpdate(); }, nullptr);
    m_Fsm->AddState("Attack", [this] { AttackEnter(); }, [this] { AttackUpdate(); }, [this] { AttackExit(); });
    m_Context = context;
    m_LRSide = -1;
    // On a canvas 1920 wide and without a base model, BaseX() is -8.6 and the bound falls between
    // -6.4 and -5.9. It is read once here, so a base that moves later does not shift it.
    m_MinL = BaseX() + kBoundBeyondBase + EngineRandom::Range(0.f, 0.5f);
    MarchIn(position.x);
}

void SoliderEnemyCombatAnimCtrl::MessageCallLocked(const std::shared_ptr<SoliderBase>& unit) {
    if (SoliderData* data = unitData()) data->target(unit);
}

bool SoliderEnemyCombatAnimCtrl::OnMessage(std::string_view name, const Hostrun::Boxed& arg) {
    if (name != "MessageCallLocked") return false;
    if (const auto* unit = arg.TryGet<std::shared_ptr<SoliderBase>>()) MessageCallLocked(*unit);
    return true;
}

void SoliderEnemyCombatAnimCtrl::PatrolEnter() {
    Move();
    m_PatrolTimer = 0;
    _randBasementY = EngineRandom::Range(-2.f, 2.f);
}

void SoliderEnemyCombatAnimCtrl::PatrolUpdate() {
    if (UnitDown()) return Request(State::None, true);
    const std::shared_ptr<SoliderBase> unit = context();
    SoliderData& data = unit->data();
    m_PatrolTimer -= m_DeltaTime;
    if (m_PatrolTimer < 0) {
        m_PatrolTimer = m_PatrolInterval;
        const std::shared_ptr<SoliderBase> target = data.target();
        // A soldier already chosen or locked on is kept; the search is for an enemy with no target
        // or with the base.
        if (!target || target->isBasement()) unit->GetTarget();
    }
    m_CheckMoveTimer -= m_DeltaTime;
    if (m_CheckMoveTimer < 0) {
        m_CheckMoveTimer = m_CheckMoveInterval;
        if (!BodyPlays("move")) Move();
    }
    const std::shared_ptr<SoliderBase> target = data.target();
    if (!target || !target->trsModel()) {
        Face(-1);
        const float next = x() - speed() * m_DeltaTime;
        if (next < m_MinL) {
            // The base must be the target before Attack runs, else AttackUpdate would find none
            // and begin a pause.
            data.target(TheBase());
            return Request(State::Attack);
        }
        Vec3 local = scenit()->localPosition();
        local.x = next;
        scenit()->SetLocalPosition(local);
        return;
    }
    FaceToward(*target);
    const Vec3 at = target->trsModel()->position();
    const Vec3 toward = (at - scenit()->position()).Normalized();
    // Past its bound the enemy goes no further left, even after a soldier, and strikes from where
    // it stands.
    if (toward.x < 0 && x() < m_MinL) return Request(State::Attack);
    const float step = speed() * m_DeltaTime;
    if (target->isBasement()) {
        Vec3 p = scenit()->position();
        // Straight left at 0.7 of its speed, drifting to the height drawn in PatrolEnter. The 0.2
        // slack keeps the unit from jittering around that height.
        p.x -= kBasePace * step;
        if (std::abs(p.y - _randBasementY) > kHeightSlack) p.y += (_randBasementY > p.y ? 1.f : -1.f) * kBasePace * step;
        scenit()->SetPosition(p);
    } else {
        Vec3 local = scenit()->localPosition();
        local.x += toward.x * step;
        local.y += toward.y * step;
        scenit()->SetLocalPosition(local);
    }
    if ((at - scenit()->position()).Length() < kStrikeDistance) Request(State::Attack);
}

void SoliderEnemyCombatAnimCtrl::AttackEnter() {
    if (SoliderData* data = unitData()) {
        data->attackTime = data->config().atkTime();
        data->canAttack = true;
    }
    m_PatrolTimer = 1;
    _isKillCold = false;
}

void SoliderEnemyCombatAnimCtrl::AttackUpdate() {
    if (UnitDown()) return Request(State::None);
    const std::shared_ptr<SoliderBase> unit = context();
    const std::shared_ptr<SoliderBase> target = LivingTarget();
    if (!target) {
        // The attack timer keeps running through an enemy's pause.
        if (!_isKillCold) StartKillPause(unit->data().config().atkTime());
        return;
    }
    if (_isKillCold) return;
    m_PatrolTimer -= m_DeltaTime;
    if (m_PatrolTimer < 0) {
        m_PatrolTimer = m_PatrolInterval;
        if (!target->isBasement()) {
            // A distant target left of the bound does not draw the enemy out, since PatrolUpdate
            // would stop it at the bound again.
            if (Distance(*target, *scenit()) > kLeaveDistance && target->trsModel()->position().x > m_MinL)
                Request(State::Patrol);
        } else {
            // This may replace the base as target. With no find the enemy returns to Patrol, which
            // walks on and takes the base again. The base lies at least 2.2 left of the bound, so
            // while it stays the target the enemy stays in Attack.
            unit->GetRandomTarget();
            const std::shared_ptr<SoliderBase> other = unit->data().target();
            if (!other || (other->trsModel() && other->trsModel()->position().x > m_MinL)) Request(State::Patrol);
        }
    }
    if (const std::shared_ptr<SoliderBase> now = unit->data().target()) FaceToward(*now);
}

void SoliderEnemyCombatAnimCtrl::AttackExit() {
    if (SoliderData* data = unitData()) data->canAttack = false;
}

}  // namespace Tambro::Game
