#pragma once
// The synchronous event bus. Keys are integers; an enumeration key folds to
// its value, so equal numbers of different enumerations are one key. There is
// one global bus, EventSystem::S(), and private buses from
// ObjectPool<EventSystem>. Main thread only.
//
// Changes during a send: a listener registered meanwhile on the same key runs
// in the same send, after the others; a listener removed meanwhile does not
// run any more, whoever removed it. Sends nest. An exception from a listener
// reaches the sender and ends that send.
//
// A bus must not be destroyed during one of its own sends; recycling it (which
// drops every registration) is fine.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <memory>
#include <vector>

#include "platform/scene/Boxed.h"
#include "platform/scene/Delegate.h"
#include "framework/core/events/EventId.h"
#include "framework/core/pools/ObjectPool.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

// (key, arguments). The arguments are the sender's own array, empty when the
// send had none.
using OnEvent = Hostrun::Delegate<void(int32_t, std::span<const Hostrun::Boxed>)>;

template <class K>
concept EventKey = std::is_enum_v<K> || std::is_integral_v<K>;

template <EventKey K>
constexpr int32_t FoldEventKey(K key) {
    return static_cast<int32_t>(key);
}

// The key as messages show it: the member name of an enumeration that has an
// EnumName, else the number.
template <EventKey K>
std::string EventKeyText(K key) {
    if constexpr (std::is_enum_v<K>) {
        if constexpr (requires { EnumName(key); }) {
            std::string_view name = EnumName(key);
            if (!name.empty()) return std::string(name);
        }
    }
    return std::to_string(FoldEventKey(key));
}

class EventSystem : public TSingleton<EventSystem>, public ICacheAble {
public:
    EventSystem();
    ~EventSystem() override;

    // True when added; false, with a warning, when `fun` is already
    // registered for the key.
    template <EventKey K>
    bool Register(K key, OnEvent fun) {
        if (Add(FoldEventKey(key), std::move(fun))) return true;
        WarnDuplicate(EventKeyText(key));
        return false;
    }
    // Removes `fun` from the key; nothing when it is not there.
    template <EventKey K>
    void UnRegister(K key, const OnEvent& fun) {
        Remove(FoldEventKey(key), fun);
    }

    // Runs the key's listeners now. False when nothing was ever registered
    // for the key on this bus; true otherwise, also when its list is empty.
    template <EventKey K>
    bool Send(K key) {
        return Dispatch(FoldEventKey(key), {});
    }
    template <EventKey K>
    bool Send(K key, std::span<const Hostrun::Boxed> param) {
        return Dispatch(FoldEventKey(key), param);
    }
    // Send(key, {true}): a new argument array for this send.
    template <EventKey K>
    bool Send(K key, std::initializer_list<Hostrun::Boxed> param) {
        return Dispatch(FoldEventKey(key), std::span<const Hostrun::Boxed>(param.begin(), param.size()));
    }

    // Drops every listener record (a pooled bus on its way back to the pool).
    void OnCacheReset() override;
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

    // Listeners now registered for the key.
    template <EventKey K>
    size_t ListenerCount(K key) const {
        return Count(FoldEventKey(key));
    }

private:
    // A key's record stays, with its slots, once made. The slots are walked
    // by index, so a send sees what is appended meanwhile; a removal during
    // a send mutes the slot's delegate (its callable may be running), and the
    // muted slots are swept when the key's outermost send ends.
    struct ListenerWrap {
        std::vector<OnEvent> m_EventList;
        int sending = 0;     // sends of this key now running
        bool dirty = false;  // muted slots wait for the sends to end
    };
    // Open addressing over the folded keys; a null wrap marks a free entry.
    struct Entry {
        int32_t key = 0;
        ListenerWrap* wrap = nullptr;
    };

    bool Add(int32_t key, OnEvent fun);
    void Remove(int32_t key, const OnEvent& fun);
    bool Dispatch(int32_t key, std::span<const Hostrun::Boxed> param);
    size_t Count(int32_t key) const;
    ListenerWrap* Find(int32_t key) const;
    ListenerWrap& FindOrMake(int32_t key);
    void Place(int32_t key, ListenerWrap* wrap);
    static void Sweep(ListenerWrap& wrap);
    void DropRetired();
    static void WarnDuplicate(const std::string& keyText);

    std::vector<Entry> m_AllListenerMap;  // power-of-two size, at most half full
    std::vector<std::unique_ptr<ListenerWrap>> m_Wraps;
    // Records dropped by a reset during a send, and slot arrays outgrown
    // during a send (a running listener still lives in one), stay until the
    // sends end.
    std::vector<std::unique_ptr<ListenerWrap>> m_Retired;
    std::vector<std::vector<OnEvent>> m_RetiredSlots;
    // The key sent last and its record, which stays until a reset: a run of
    // sends of one key skips the probe.
    int32_t m_LastKey = 0;
    ListenerWrap* m_LastWrap = nullptr;
    int m_Sending = 0;
    bool m_HasRetired = false;
    bool m_CacheFlag = false;
};

}  // namespace Ostra
