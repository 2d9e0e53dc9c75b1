#pragma once
// The states of FSMStateMachine, and the plain record of a transition between
// two of them. A state's hooks get the machine's owner; all are empty here.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/scene/Boxed.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

template <class T>
class FSMState {
public:
    virtual ~FSMState() = default;
    // The plain name of the concrete class.
    virtual std::string_view stateName() const { return Hostrun::CachedTypeName(typeid(*this)); }
    virtual void Enter(T* /*entity*/) {}
    virtual void Execute(T* /*entity*/, float /*dt*/) {}
    virtual void Exit(T* /*entity*/) {}
    virtual void OnMsg(T* /*entity*/, int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {}
};

template <class T>
class FSMStateTransition {
public:
    FSMStateTransition(std::string sourceStateName, std::string targetStateName)
        : m_SourceStateName(std::move(sourceStateName)), m_TargetStateName(std::move(targetStateName)) {}
    const std::string& sourceStateName() const { return m_SourceStateName; }
    const std::string& targetStateName() const { return m_TargetStateName; }

private:
    std::string m_SourceStateName;
    std::string m_TargetStateName;
};

}  // namespace Ostra
