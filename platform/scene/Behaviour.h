#pragma once
// Behaviours: the components attached to scenits, with the engine's hooks.
#include <memory>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Hostrun {

class Scenit;
class World;

// Original object -> its copy, for behaviours that keep references inside a
// copied tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

class Behaviour : public Object {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Object(other), enabled_(other.enabled_), cloner_(other.cloner_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override = default;

    Scenit* scenit() const { return scenit_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a scenit that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Engine hooks. Order within one behaviour: OnCreated (when first active),
    // OnEnabled, OnFirstRun (before its first OnFrame), then per frame OnFrame
    // and OnAfterFrame, OnDisabled when disabled or deactivated, OnDestroyed
    // last. Between behaviours the order is creation order, which nothing may
    // rely on. A hook that throws is logged and the engine goes on.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstRun() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    // After SetParent moved the scenit under another parent, on each of its
    // own behaviours (not its children's), switched on or not: placement
    // holds for scenits that are off too.
    virtual void OnParentChanged() {}
    // After Instantiate copied a tree: point references at the copies.
    virtual void RemapReferences(const CloneMap& /*map*/) {}
    // A template gives the behaviour its fields: the behaviour's JSON object
    // (its "type" and "enabled" members included). Runs on an attached
    // behaviour of a tree still being built, before OnCreated.
    virtual void Read(const nlohmann::json& /*fields*/) {}

private:
    friend class Scenit;
    friend class World;
    template <class T>
    friend std::unique_ptr<Behaviour> MakeBehaviour();
    using Cloner = std::unique_ptr<Behaviour> (*)(const Behaviour&);

    Scenit* scenit_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledSent_ = false;  // OnEnabled called, OnDisabled not yet
    bool firstRunDone_ = false;
    bool firstRunQueued_ = false;
    bool destroyPending_ = false;
    bool dead_ = false;  // destroyed, memory about to go
    uint32_t routineCount_ = 0;
    size_t listIndex_ = 0;
    size_t firstRunSlot_ = 0;
    Cloner cloner_ = nullptr;
};

// After a copy: a handle to something inside the copied tree points at its copy.
template <class T>
void RemapHandle(Handle<T>& handle, const CloneMap& map) {
    if (auto it = map.find(handle.get()); it != map.end()) handle = static_cast<T*>(it->second);
}

template <class T>
std::unique_ptr<Behaviour> CloneBehaviour(const Behaviour& b) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(b));
    } else {
        return nullptr;
    }
}

// A new T, not yet attached, that copies of its scenit copy too (for
// behaviours made by type name).
template <class T>
std::unique_ptr<Behaviour> MakeBehaviour() {
    std::unique_ptr<Behaviour> b = std::make_unique<T>();
    b->cloner_ = &CloneBehaviour<T>;
    return b;
}

}  // namespace Hostrun
