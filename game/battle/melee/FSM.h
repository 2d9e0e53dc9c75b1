#pragma once
// A small finite state machine keyed by state name, driven by one Update a
// battle tick. A switch requested with SetNextState happens at the next
// Update: the old state's exit, then the new state's enter; the new state's
// update first runs at the Update after that. A later request replaces one
// not yet taken. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Tambro::Game {

using FSMStateEventDg = std::function<void()>;

struct FSMStateInfo {
    FSMStateEventDg enter;
    FSMStateEventDg update;
    FSMStateEventDg exit;
};

// The melee machines' states; their names are the state names.
enum class SoliderCloseCombatFSMState { None = 0, Idle = 1, Patrol = 2, Track = 3, Attack = 4 };
std::string_view StateName(SoliderCloseCombatFSMState state);

class FSM {
public:
    // A known name gets its callbacks replaced; a new one is added, and
    // requested when `isDefault` is set.
    void AddState(const std::string& name, FSMStateEventDg enter, FSMStateEventDg update, FSMStateEventDg exit,
                  bool isDefault = false);
    // Ignored for an empty name, or the current one unless `repeatState`; a
    // name that is no state is logged as a warning and changes nothing.
    // `immediate` runs Update at once.
    void SetNextState(const std::string& name, bool immediate = false, bool repeatState = false);
    void Update();

    const std::string& GetCurrState() const { return m_CurrName; }
    const std::string& GetNextState() const { return m_NextName; }
    const std::string& GetPrevState() const { return m_PrevName; }
    bool IsEmpty() const { return m_States.empty(); }

private:
    const FSMStateInfo* Find(const std::string& name) const;
    static void Call(const FSMStateEventDg& callback) {
        if (callback) callback();
    }

    std::map<std::string, FSMStateInfo, std::less<>> m_States;
    std::string m_PrevName, m_CurrName, m_NextName;
};

}  // namespace Tambro::Game
