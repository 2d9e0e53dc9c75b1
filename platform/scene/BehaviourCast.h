#pragma once
// A fast dynamic_cast from a behaviour to a class or interface it may
// derive from, for per-frame walks (layout, pointer raycasts). The answer for
// each dynamic type is found once by dynamic_cast and kept as the offset of
// the target within the object, which is the same for every object of that
// type. Main thread only, like the scene.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

template <class I>
I* BehaviourCast(Behaviour* b) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    // A few recent types in front of the full table: walks meet the same
    // handful of types again and again.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static Slot recent[16];
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    if (!b) return nullptr;
    const std::type_info* type = &typeid(*b);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
    if (slot.type != type) {
        auto it = offsets.find(type);
        if (it == offsets.end()) {
            I* i = dynamic_cast<I*>(b);
            std::ptrdiff_t offset =
                i ? reinterpret_cast<const char*>(i) - reinterpret_cast<const char*>(static_cast<const void*>(b))
                  : kNone;
            it = offsets.emplace(type, offset).first;
        }
        slot = {type, it->second};
    }
    if (slot.offset == kNone) return nullptr;
    return reinterpret_cast<I*>(reinterpret_cast<char*>(static_cast<void*>(b)) + slot.offset);
}

// The first live behaviour of the scenit that is an I, or null.
template <class I>
I* FindBehaviour(const Scenit& s) {
    for (auto& b : s.behaviours())
        if (!b->destroyPending())
            if (I* i = BehaviourCast<I>(b.get())) return i;
    return nullptr;
}

}  // namespace Hostrun
