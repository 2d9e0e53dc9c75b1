#pragma once
// Numbers out of an event's boxed arguments, whichever arithmetic type the
// sender boxed them as (the game's senders box ids as int32 and damage as
// float). 0 for a missing argument or one that is no number.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/scene/Boxed.h"

namespace Tambro::Game::EventArgs {

inline double Number(std::span<const Hostrun::Boxed> args, size_t index) {
    if (index >= args.size()) return 0;
    const Hostrun::Boxed& arg = args[index];
    if (const auto* v = arg.TryGet<int32_t>()) return *v;
    if (const auto* v = arg.TryGet<float>()) return *v;
    if (const auto* v = arg.TryGet<double>()) return *v;
    if (const auto* v = arg.TryGet<int64_t>()) return static_cast<double>(*v);
    return 0;
}

inline float Float(std::span<const Hostrun::Boxed> args, size_t index) {
    return static_cast<float>(Number(args, index));
}

inline int32_t Int(std::span<const Hostrun::Boxed> args, size_t index) {
    if (index < args.size())
        if (const auto* v = args[index].TryGet<int32_t>()) return *v;
    return static_cast<int32_t>(Number(args, index));
}

}  // namespace Tambro::Game::EventArgs
