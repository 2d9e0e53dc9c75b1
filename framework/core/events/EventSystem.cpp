#include "events/EventSystem.h"

#include "log/Log.h"

namespace Ostra {

EventSystem::EventSystem() { m_AllListenerMap.reserve(50); }

EventSystem::~EventSystem() = default;

bool EventSystem::Add(int32_t key, OnEvent fun) {
    ListenerWrap& wrap = m_AllListenerMap[key];
    for (const Slot& s : wrap.m_EventList)
        if (!s.removed && s.fn == fun) return false;
    wrap.m_EventList.push_back(Slot{std::move(fun)});
    return true;
}

void EventSystem::Remove(int32_t key, const OnEvent& fun) {
    auto it = m_AllListenerMap.find(key);
    if (it == m_AllListenerMap.end()) return;
    ListenerWrap& wrap = it->second;
    for (auto s = wrap.m_EventList.begin(); s != wrap.m_EventList.end(); ++s) {
        if (s->removed || !(s->fn == fun)) continue;
        if (wrap.sending > 0) {
            // A running send may stand on this node; it goes when the sends end.
            s->removed = true;
            wrap.dirty = true;
        } else {
            wrap.m_EventList.erase(s);
        }
        return;
    }
}

bool EventSystem::Dispatch(int32_t key, std::span<const Hostrun::Boxed> param) {
    auto it = m_AllListenerMap.find(key);
    if (it == m_AllListenerMap.end()) return false;
    ListenerWrap& wrap = it->second;

    struct Running {
        EventSystem& bus;
        ListenerWrap& wrap;
        Running(EventSystem& b, ListenerWrap& w) : bus(b), wrap(w) {
            ++wrap.sending;
            ++bus.m_Sending;
        }
        ~Running() {
            if (--wrap.sending == 0 && wrap.dirty) {
                wrap.m_EventList.remove_if([](const Slot& s) { return s.removed; });
                wrap.dirty = false;
            }
            if (--bus.m_Sending == 0) bus.m_Retired.clear();
        }
    } running(*this, wrap);

    // List nodes stay put while sends run, so the walk sees what is appended
    // meanwhile and skips what is removed.
    for (auto node = wrap.m_EventList.begin(); node != wrap.m_EventList.end(); ++node)
        if (!node->removed) node->fn(key, param);
    return true;
}

size_t EventSystem::Count(int32_t key) const {
    auto it = m_AllListenerMap.find(key);
    if (it == m_AllListenerMap.end()) return 0;
    size_t n = 0;
    for (const Slot& s : it->second.m_EventList) n += s.removed ? 0 : 1;
    return n;
}

void EventSystem::OnCacheReset() {
    if (m_Sending == 0) {
        m_AllListenerMap.clear();
        return;
    }
    for (auto& [key, wrap] : m_AllListenerMap) {
        for (Slot& s : wrap.m_EventList) s.removed = true;
        wrap.dirty = true;
    }
    while (!m_AllListenerMap.empty()) m_Retired.push_back(m_AllListenerMap.extract(m_AllListenerMap.begin()));
}

void EventSystem::WarnDuplicate(const std::string& keyText) { Log::w("Already Register Same Event:" + keyText); }

}  // namespace Ostra
