#include "framework/core/events/EventSystem.h"

#include <utility>

#include "framework/core/log/Log.h"

namespace Ostra {

// A send walks these; two to a cache line.
static_assert(sizeof(OnEvent) == 4 * sizeof(void*));

namespace {
// Room for the 50 keys a bus is made for, at most half full.
constexpr size_t kInitialEntries = 128;

size_t Home(int32_t key, size_t mask) {
    // Fibonacci hashing spreads the clustered id ranges over the table.
    return (static_cast<uint32_t>(key) * 0x9E3779B9u >> 7) & mask;
}
}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() = default;

EventSystem::ListenerWrap* EventSystem::Find(int32_t key) const {
    if (m_AllListenerMap.empty()) return nullptr;
    const size_t mask = m_AllListenerMap.size() - 1;
    for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
        const Entry& e = m_AllListenerMap[i];
        if (!e.wrap) return nullptr;
        if (e.key == key) return e.wrap;
    }
}

void EventSystem::Place(int32_t key, ListenerWrap* wrap) {
    const size_t mask = m_AllListenerMap.size() - 1;
    size_t i = Home(key, mask);
    while (m_AllListenerMap[i].wrap) i = (i + 1) & mask;
    m_AllListenerMap[i] = Entry{key, wrap};
}

EventSystem::ListenerWrap& EventSystem::FindOrMake(int32_t key) {
    if (ListenerWrap* wrap = Find(key)) return *wrap;
    if (m_AllListenerMap.empty()) {
        m_AllListenerMap.resize(kInitialEntries);
    } else if ((m_Wraps.size() + 1) * 2 > m_AllListenerMap.size()) {
        std::vector<Entry> old = std::exchange(m_AllListenerMap, std::vector<Entry>(m_AllListenerMap.size() * 2));
        for (const Entry& e : old)
            if (e.wrap) Place(e.key, e.wrap);
    }
    ListenerWrap* wrap = m_Wraps.emplace_back(std::make_unique<ListenerWrap>()).get();
    Place(key, wrap);
    return *wrap;
}

bool EventSystem::Add(int32_t key, OnEvent fun) {
    ListenerWrap& wrap = FindOrMake(key);
    std::vector<OnEvent>& slots = wrap.m_EventList;
    for (const OnEvent& s : slots)
        if (!s.muted() && s == fun) return false;
    if (wrap.sending > 0 && slots.size() == slots.capacity()) {
        // A running listener lives in this array: copy to a bigger one and
        // keep this one until the sends end.
        std::vector<OnEvent> bigger;
        bigger.reserve(slots.empty() ? 4 : slots.size() * 2);
        bigger.insert(bigger.end(), slots.begin(), slots.end());
        m_RetiredSlots.push_back(std::exchange(slots, std::move(bigger)));
        m_HasRetired = true;
    }
    slots.push_back(std::move(fun));
    return true;
}

void EventSystem::Remove(int32_t key, const OnEvent& fun) {
    ListenerWrap* wrap = Find(key);
    if (!wrap) return;
    for (auto s = wrap->m_EventList.begin(); s != wrap->m_EventList.end(); ++s) {
        if (s->muted() || !(*s == fun)) continue;
        if (wrap->sending > 0) {
            // A running send walks these slots; it goes when the sends end.
            s->Mute();
            wrap->dirty = true;
        } else {
            wrap->m_EventList.erase(s);
        }
        return;
    }
}

// Out of line, so that a send without changes stays small.
[[gnu::noinline]] void EventSystem::Sweep(ListenerWrap& wrap) {
    std::erase_if(wrap.m_EventList, [](const OnEvent& s) { return s.muted(); });
    wrap.dirty = false;
}

[[gnu::noinline]] void EventSystem::DropRetired() {
    m_Retired.clear();
    m_RetiredSlots.clear();
    m_HasRetired = false;
}

bool EventSystem::Dispatch(int32_t key, std::span<const Hostrun::Boxed> param) {
    ListenerWrap* found = m_LastWrap;
    if (!found || m_LastKey != key) {
        found = Find(key);
        if (!found) return false;
        m_LastKey = key;
        m_LastWrap = found;
    }
    ListenerWrap& wrap = *found;

    // The counts are put back to what they were rather than decremented, and
    // the last key is stored only when it changes: a run of sends then chains
    // no load of one send to a store of the one before.
    struct Running {
        EventSystem& bus;
        ListenerWrap& wrap;
        const int wrapOuter;
        const int busOuter;
        Running(EventSystem& b, ListenerWrap& w) : bus(b), wrap(w), wrapOuter(w.sending), busOuter(b.m_Sending) {
            wrap.sending = wrapOuter + 1;
            bus.m_Sending = busOuter + 1;
        }
        ~Running() {
            wrap.sending = wrapOuter;
            if (wrapOuter == 0 && wrap.dirty) Sweep(wrap);
            bus.m_Sending = busOuter;
            if (busOuter == 0 && bus.m_HasRetired) bus.DropRetired();
        }
    } running(*this, wrap);

    // By index and with the size read afresh: slots appended meanwhile run
    // in this send; muted ones do nothing.
    for (size_t i = 0; i < wrap.m_EventList.size(); ++i) wrap.m_EventList[i](key, param);
    return true;
}

size_t EventSystem::Count(int32_t key) const {
    const ListenerWrap* wrap = Find(key);
    if (!wrap) return 0;
    size_t n = 0;
    for (const OnEvent& s : wrap->m_EventList) n += s.muted() ? 0 : 1;
    return n;
}

void EventSystem::OnCacheReset() {
    if (m_Sending > 0) {
        // Running sends stand on these records: they see tombstones only and
        // the records go when the sends end.
        for (auto& wrap : m_Wraps) {
            for (OnEvent& s : wrap->m_EventList) s.Mute();
            wrap->dirty = true;
            m_Retired.push_back(std::move(wrap));
        }
        m_HasRetired = true;
    }
    m_Wraps.clear();
    m_AllListenerMap.clear();
    m_LastWrap = nullptr;
}

void EventSystem::WarnDuplicate(const std::string& keyText) { Log::w("Already Register Same Event:" + keyText); }

}  // namespace Ostra
