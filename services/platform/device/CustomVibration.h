#pragma once
// The device vibrator through the Java bridge: the engine's player class,
// its current activity and the activity's "vibrator" service, looked up once
// and kept. A Java failure reaches the caller as the bridge's JavaException
// (and nothing is kept, so the next call looks again). Any thread.
#include <cstdint>
#include <span>

namespace Ostra {

class CustomVibration {
public:
    CustomVibration() = delete;

    // The vibrator's default vibration.
    static void Vibrate();
    static void Vibrate(int64_t milliseconds);
    // Off and on times in milliseconds; `repeat` is the index to repeat
    // from, -1 for once.
    static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
    // True on every device, with a vibrator or not.
    static bool HasVibrator() { return true; }
    static void Cancel();

    // Forgets the kept references (a new stand-in Java).
    static void ForgetCached();
};

}  // namespace Ostra
