#pragma once
// The few Android-side facts the program reads through the Java bridge: the
// current activity's default display metrics and its secure settings. This
// host is not Android, so each read throws AndroidUnavailable unless a test
// has scripted an answer; reads are counted so tests can see what was asked.
// Readable from any thread.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Hostrun {

// The fields of the display metrics object, as the Java side names them.
struct AndroidDisplayMetrics {
    float density = 0;
    int densityDpi = 0;
    int heightPixels = 0;
    int widthPixels = 0;
    float scaledDensity = 0;
    float xdpi = 0;
    float ydpi = 0;
};

class AndroidUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Android {
public:
    // The metrics of the window manager's default display.
    static AndroidDisplayMetrics DefaultDisplayMetrics();
    // A value of Settings.Secure through the content resolver ("android_id").
    static std::string SecureSetting(std::string_view name);

    // Scripting: nullopt makes the read fail again.
    static void SetDisplayMetrics(std::optional<AndroidDisplayMetrics> metrics);
    static void SetSecureSetting(std::string_view name, std::optional<std::string> value);
    static int displayMetricsReads();
    // Forgets every answer and count.
    static void Reset();
};

}  // namespace Hostrun
