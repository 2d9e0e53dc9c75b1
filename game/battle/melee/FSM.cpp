/*
 * Keeps callbacks by state name and runs them from Update. SetNextState notes a name; Update then
 * makes the switch, or runs the current state's update when no name is noted.
 */
#include "game/battle/melee/FSM.h"

#include <utility>

#include "framework/core/log/Log.h"

namespace Tambro::Game {

std::string_view StateName(SoliderCloseCombatFSMState state) {
    switch (state) {
        case SoliderCloseCombatFSMState::None: return "None";
        case SoliderCloseCombatFSMState::Idle: return "Idle";
        case SoliderCloseCombatFSMState::Patrol: return "Patrol";
        case SoliderCloseCombatFSMState::Track: return "Track";
        case SoliderCloseCombatFSMState::Attack: return "Attack";
    }
    return {};
}

const FSMStateInfo* FSM::Find(const std::string& name) const {
    auto it = m_States.find(name);
    return it == m_States.end() ? nullptr : &it->second;
}

void FSM::AddState(const std::string& name, FSMStateEventDg enter, FSMStateEventDg update, FSMStateEventDg exit,
                   bool isDefault) {
    auto [it, added] = m_States.try_emplace(name);
    it->second = {std::move(enter), std::move(update), std::move(exit)};
    if (added && isDefault) SetNextState(name, false, false);
}

void FSM::SetNextState(const std::string& name, bool immediate, bool repeatState) {
    // Asking for the current state does not cancel a pending request: in A with B noted, a request
    // for A still leads to B.
    if (name.empty() || (name == m_CurrName && !repeatState)) return;
    if (!Find(name)) {
        Ostra::Log::w("FSM::SetNextState({0}) state does not exist", name);
        return;
    }
    m_NextName = name;
    if (immediate) Update();
}

void FSM::Update() {
    const FSMStateInfo* current = Find(m_CurrName);
    const FSMStateInfo* next = Find(m_NextName);
    if (!next) {
        // Nothing follows this callback, so an update may itself switch with `immediate`, as
        // PatrolUpdate does for a dead unit.
        if (current) Call(current->update);
        return;
    }
    // Taken before the callbacks run, so a request made in exit or enter is kept for the next
    // Update.
    std::string entering = std::exchange(m_NextName, {});
    if (current) Call(current->exit);
    m_PrevName = std::exchange(m_CurrName, std::move(entering));
    Call(next->enter);
}

}  // namespace Tambro::Game
