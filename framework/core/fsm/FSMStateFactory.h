#pragma once
// Makes the states of a machine from creators registered by key (any
// enumeration or integer, kept as int32). Built with `alwaysCreate`, every
// request makes a new state; otherwise a key's state is made once and the
// cached one is handed out after that. States are shared: the cache and the
// machines that use a state each hold it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "framework/core/events/EventSystem.h"
#include "framework/core/fsm/FSMState.h"
#include "framework/core/log/Log.h"

namespace Ostra {

template <class T>
class FSMStateFactory {
public:
    using StatePtr = std::shared_ptr<FSMState<T>>;
    using StateCreator = std::function<StatePtr()>;

    explicit FSMStateFactory(bool alwaysCreate) : m_AlwaysCreate(alwaysCreate) {}

    // An empty creator logs an error and registers nothing; a key that has a
    // creator already throws std::invalid_argument.
    template <EventKey K>
    void RegisterCreator(K key, StateCreator creator) {
        if (!creator) {
            Log::e("Can not register null State Creator.");
            return;
        }
        if (!m_CreatorMap) m_CreatorMap.emplace();
        if (!m_CreatorMap->emplace(FoldEventKey(key), std::move(creator)).second)
            throw std::invalid_argument("key: a creator is registered for " + EventKeyText(key) + " already");
    }
    template <EventKey K>
    void UnRegisterCreator(K key) {
        if (m_CreatorMap) m_CreatorMap->erase(FoldEventKey(key));
    }
    // Caches `state` unless the key has a cached state (the first one stays).
    template <EventKey K>
    void RegisterState(K k, StatePtr state) {
        if (!state) return;
        if (!m_StateCache) m_StateCache.emplace();
        m_StateCache->emplace(FoldEventKey(k), std::move(state));
    }

    // A new uncached state with `forceCreate` or `alwaysCreate`; otherwise the
    // cached one, made and cached on first request. Null when the key has no
    // creator (with a warning, unless no creator was ever registered).
    template <EventKey K>
    StatePtr GetState(K k, bool forceCreate = false) {
        if (forceCreate || m_AlwaysCreate) return Create(k);
        if (StatePtr cached = GetStateFromCache(k)) return cached;
        StatePtr made = Create(k);
        if (made) {
            if (!m_StateCache) m_StateCache.emplace();
            (*m_StateCache)[FoldEventKey(k)] = made;
        }
        return made;
    }
    template <EventKey K>
    StatePtr GetStateFromCache(K key) const {
        if (!m_StateCache) return nullptr;
        auto it = m_StateCache->find(FoldEventKey(key));
        return it == m_StateCache->end() ? nullptr : it->second;
    }

    bool alwaysCreate() const { return m_AlwaysCreate; }

private:
    template <EventKey K>
    StatePtr Create(K key) {
        if (!m_CreatorMap) return nullptr;
        auto it = m_CreatorMap->find(FoldEventKey(key));
        if (it == m_CreatorMap->end()) {
            Log::w("Not Find State Creator For: " + EventKeyText(key));
            return nullptr;
        }
        return it->second();
    }

    bool m_AlwaysCreate;
    std::optional<std::unordered_map<int32_t, StatePtr>> m_StateCache;
    std::optional<std::unordered_map<int32_t, StateCreator>> m_CreatorMap;
};

}  // namespace Ostra
