#pragma once
// The enumerations of the publisher's standard events (sent by their member
// names where the events say so) and the per-type action counters that tell
// when an action is due to be reported. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Ostra {

class TovariEvtDefine {
public:
    TovariEvtDefine() = delete;

    enum class StageUnlockType : int32_t { Coins = 0, Gem = 1, AD = 2 };
    enum class CommonResultType : int32_t { Fail = 0, Success = 1 };
    enum class GameResultType : int32_t { uncompleted = 0, fail = 1, success = 2 };
    enum class PageClickType : int32_t { to_func = 0, to_page = 1 };

    static std::string_view Name(GameResultType type);
    static std::string_view Name(PageClickType type);

    // A new type starts at count 0; a known one warns, takes the interval and
    // restarts its count only when `cleanCount`.
    static void SetPlayerActionInterval(const std::string& type, int32_t interval, bool cleanCount);
    // Adds to the type's count; true (and the count back to 0) once it has
    // reached the interval. A type never set is an error: false.
    static bool AddPlayerActionCount(const std::string& type, int32_t count);
    // 0, with the same error, for a type never set.
    static int32_t GetActionIntervalFromType(const std::string& type);
    // Forgets every type (tests).
    static void Reset();

private:
    static inline std::unordered_map<std::string, int32_t> m_PlayerActionEvtIntervals;
    static inline std::unordered_map<std::string, int32_t> m_PlayerActionCounts;
};

}  // namespace Ostra
