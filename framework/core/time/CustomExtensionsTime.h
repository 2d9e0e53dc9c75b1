#pragma once
// The time group of the framework's conveniences: real-time delayed calls,
// the millisecond and second time stamps kept in saves and stored settings,
// timing a callback, and the day-change test behind daily counters.
//
// CustomExtensions is a namespace so that its other groups can live in
// headers of their own. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/text/DateTime.h"
#include "platform/scene/Routine.h"

namespace Ostra::CustomExtensions {

// Ticks of 1970-01-01 00:00:00.
inline constexpr int64_t Jan1st1970Ms = Hostrun::kUnixEpochTicks;

// Runs `call` in the first frame whose real time (which goes on at time scale
// 0) reaches now + `delay`; with a delay of 0 or less in the next frame. The
// routine lives on `obj`: if `obj` is destroyed or deactivated first, `call`
// never runs. Stopping the returned routine cancels.
Hostrun::RoutineId CallWithDelay(Hostrun::Behaviour* obj, std::function<void()> call, float delay);
// Stops `stopRoutine` on `obj` first.
Hostrun::RoutineId CallWithDelay(Hostrun::Behaviour* obj, Hostrun::RoutineId stopRoutine,
                                 std::function<void()> call, float delay);
// The routine itself, for callers that start it.
Hostrun::Routine doCallWithDelay(std::function<void()> call, float delay);

// True milliseconds since the epoch (UTC), truncated.
int64_t CurrentTimeMillis();
int64_t CurrentTimeMillis(int64_t ticks);
// Decimal texts, rounded half to even. The local ones count from 1970-01-01
// on the local clock, so they differ from the UTC ones by the zone offset.
std::string GetTimeStamp();
std::string GetTimeStampSec();
std::string GetTimeStampUni();
std::string GetTimeStampUniSec();
// Whole seconds of the date-time `ticks` since 1970-01-01, in its own zone.
std::string GetTimeStamp(int64_t ticks);
// The date-time (ticks) 1970-01-01 plus `timestamp` milliseconds. A text that
// is not a decimal integer throws std::invalid_argument, one beyond the
// calendar std::out_of_range.
int64_t GetTimeFromTimestamp(std::string_view timestamp);
// Whole seconds from the stamp to local now; negative when it lies ahead.
int64_t GetSecFromTimestamps(std::string_view timestamp);
// The stamp moved by `sec` seconds, in milliseconds.
std::string GetTimeStampAfterSec(std::string_view timestamp, double sec);

// Runs `run` and logs "<tag> 运行用时 : <milliseconds> ".
void ProcessFuncRunTime(std::string_view tag, const std::function<void()>& run);

// Whole days since the date stored under `dayKey`, storing today's date once
// a day has passed: 999999 (and stores) when nothing is stored, -1 (and
// stores) when the text is no date, negative (and keeps it) when it lies
// ahead. The date is written in the invariant form "MM/dd/yyyy" and read in
// that form first, then in the form of the environment's culture, so a change
// of culture neither loses nor swaps a day.
int32_t CheckIsNewDay(std::string_view dayKey = "lastsignstr--12354371");

namespace detail {
// CheckIsNewDay with the local clock at `localNowTicks`.
int32_t CheckIsNewDayAt(std::string_view dayKey, int64_t localNowTicks);
// Midnight ticks of a date text, or -1.
int64_t ParseStoredDate(std::string_view text);
std::string DateText(int64_t ticks);
}  // namespace detail

}  // namespace Ostra::CustomExtensions
