#pragma once
// Records the registrations one owner made on one bus, so that they can be
// undone together (a page on the global bus, undone when it closes).
#include <cstdint>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "framework/core/pools/ObjectPool.h"

namespace Ostra {

class EventRegisterHelper : public ICacheAble {
public:
    struct EventRegisterUnit {
        int32_t m_Key;
        OnEvent m_Listener;
    };

    EventRegisterHelper() = default;
    explicit EventRegisterHelper(EventSystem* system) : m_EventSystem(system) {}

    EventSystem* eventSystem() const { return m_EventSystem; }
    void eventSystem(EventSystem* system) { m_EventSystem = system; }

    // Registers on the bus and records it when the bus took it. Without a bus
    // this is a programming error (std::logic_error).
    template <EventKey K>
    void Register(K key, const OnEvent& l) {
        if (!m_EventSystem) ThrowNoBus();
        if (m_EventSystem->Register(key, l)) m_DataList.push_back({FoldEventKey(key), l});
    }
    // Undoes every recorded registration, the last first.
    void UnRegisterAll();
    // UnRegisterAll, then forgets the bus.
    void Reset();

    void OnCacheReset() override { Reset(); }
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

    const std::vector<EventRegisterUnit>& units() const { return m_DataList; }

private:
    [[noreturn]] static void ThrowNoBus();

    std::vector<EventRegisterUnit> m_DataList;
    EventSystem* m_EventSystem = nullptr;
    bool m_CacheFlag = false;
};

}  // namespace Ostra
