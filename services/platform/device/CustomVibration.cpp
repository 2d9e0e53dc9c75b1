/*
 * Sends each vibration call to the Java vibrator service, which Vibrator() looks up on first use
 * and caches under a mutex. The Java call itself runs on a returned copy, outside the lock.
 */
#include "services/platform/device/CustomVibration.h"

#include <mutex>

#include "framework/core/extensions/JavaArrays.h"
#include "platform/java/Java.h"

namespace Ostra {

using Hostrun::JavaClass;
using Hostrun::JavaObject;

namespace {

struct References {
    std::mutex mutex;
    JavaObject currentActivity;
    JavaObject vibrator;
};

References& Refs() {
    static References refs;
    return refs;
}

JavaObject Vibrator() {
    References& r = Refs();
    std::lock_guard lock(r.mutex);
    if (!r.vibrator) {
        JavaObject activity = JavaClass(Hostrun::kJavaPlayerClassName).GetStatic<JavaObject>("currentActivity");
        r.vibrator = activity.Call<JavaObject>("getSystemService", "vibrator");
        // Stored only after the service lookup has succeeded, so an exception above leaves both
        // references empty.
        r.currentActivity = activity;
    }
    return r.vibrator;
}

}  // namespace

void CustomVibration::Vibrate() { Vibrator().Call("vibrate"); }

void CustomVibration::Vibrate(int64_t milliseconds) { Vibrator().Call("vibrate", milliseconds); }

void CustomVibration::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
    // The pattern is turned into a Java array first, so the caller's span is needed only during
    // this call.
    Vibrator().Call("vibrate", JavaArrays::ToLongArray(pattern), repeat);
}

void CustomVibration::Cancel() { Vibrator().Call("cancel"); }

void CustomVibration::ForgetCached() {
    References& r = Refs();
    std::lock_guard lock(r.mutex);
    r.currentActivity = {};
    r.vibrator = {};
}

}  // namespace Ostra
