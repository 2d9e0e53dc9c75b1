#pragma once
// A finite state machine with a global state (run every update before the
// current one), a current state and the previous one. Changing to the state
// that is current already only logs "Change To SameState!": no Exit, Enter or
// change hook runs. Reverting swaps the current and the previous state, so
// two reverts in a row come back. The base delivers no messages to its
// states (SendMsg is empty). Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "framework/core/events/EventSystem.h"
#include "framework/core/fsm/FSMState.h"
#include "framework/core/fsm/FSMStateFactory.h"
#include "framework/core/log/Log.h"

namespace Ostra {

template <class T>
class FSMStateMachine {
public:
    using State = FSMState<T>;
    using StatePtr = std::shared_ptr<State>;
    using Factory = FSMStateFactory<T>;

    explicit FSMStateMachine(T* entity) : m_Entity(entity) {}
    virtual ~FSMStateMachine() = default;

    // Forgets the three states without calling Exit; the running flag stays.
    void ResetStateMachine(T* entity, std::shared_ptr<Factory> factory) {
        m_Entity = entity;
        m_StateFactory = std::move(factory);
        m_CurrentState.reset();
        m_PreviousState.reset();
        m_GlobalState.reset();
    }

    void SetCurrentState(StatePtr state) {
        if (state == m_CurrentState) {
            Log::i("Change To SameState!");
            return;
        }
        if (m_CurrentState) m_CurrentState->Exit(m_Entity);
        m_PreviousState = std::exchange(m_CurrentState, std::move(state));
        if (m_CurrentState) m_CurrentState->Enter(m_Entity);
        OnCurrentStateChange();
        OnPreviousStateChange();
    }
    // A key the factory cannot give a state for logs a warning and changes
    // nothing.
    template <EventKey K>
    void SetCurrentStateByID(K key, bool forceCreate = false) {
        StatePtr state = GetStateFromFactory(key, forceCreate);
        if (!state) {
            Log::w("Not Find State By ID:" + EventKeyText(key));
            return;
        }
        SetCurrentState(std::move(state));
    }

    void SetGlobalState(StatePtr state) {
        if (m_GlobalState) m_GlobalState->Exit(m_Entity);
        m_GlobalState = std::move(state);
        if (m_GlobalState) m_GlobalState->Enter(m_Entity);
        OnGlobalStateChange();
    }
    // Silently changes nothing when the factory gives no state.
    template <EventKey K>
    void SetGlobalStateByID(K key, bool forceCreate = false) {
        if (StatePtr state = GetStateFromFactory(key, forceCreate)) SetGlobalState(std::move(state));
    }

    void RevertToPreviousState() { SetCurrentState(m_PreviousState); }

    // Nothing while not running.
    void UpdateState(float dt) {
        if (!m_IsRunning) return;
        // Held here: a state's Execute may change the machine's states.
        if (StatePtr global = m_GlobalState) global->Execute(m_Entity, dt);
        if (StatePtr current = m_CurrentState) current->Execute(m_Entity, dt);
    }

    // Null without a factory.
    template <EventKey K>
    StatePtr GetStateFromFactory(K key, bool forceCreate) {
        return m_StateFactory ? m_StateFactory->GetState(key, forceCreate) : nullptr;
    }

    virtual void SendMsg(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {}
    virtual void OnGlobalStateChange() {}
    virtual void OnCurrentStateChange() {}
    virtual void OnPreviousStateChange() {}

    const StatePtr& currentState() const { return m_CurrentState; }
    const StatePtr& globalState() const { return m_GlobalState; }
    const StatePtr& previousState() const { return m_PreviousState; }
    const std::shared_ptr<Factory>& stateFactory() const { return m_StateFactory; }
    void stateFactory(std::shared_ptr<Factory> factory) { m_StateFactory = std::move(factory); }
    bool isRunning() const { return m_IsRunning; }
    void isRunning(bool running) { m_IsRunning = running; }
    T* entity() const { return m_Entity; }

protected:
    T* m_Entity;

private:
    StatePtr m_CurrentState;
    StatePtr m_PreviousState;
    StatePtr m_GlobalState;
    std::shared_ptr<Factory> m_StateFactory;
    bool m_IsRunning = true;
};

}  // namespace Ostra
