/*
 * Keeps one snapshot of the metrics in a function-local static that the getters read and the
 * setters change in place. The first call of any of them fills it, so a setter called first still
 * causes the read and then replaces one field. A reload replaces the whole snapshot, overwritten
 * values included.
 */
#include "framework/core/display/DisplayMetricsAndroid.h"

#include <exception>

#include "platform/device/Android.h"
#include "platform/device/Device.h"
#include "framework/core/log/Log.h"

namespace Ostra {

namespace {
struct Metrics {
    bool isAndroid = false;
    float density = 0, densityDpi = 0, scaledDensity = 0, xdpi = 0, ydpi = 0;
    int heightPixels = 0, widthPixels = 0, shortSide = 0, longSide = 0;
};

Metrics Read() {
    Metrics m;
    // Set ahead of the try, so a failed read still reports Android, with the numbers left at 0.
    m.isAndroid = Hostrun::Device::platform() == Hostrun::RuntimePlatform::Android;
    if (!m.isAndroid) return m;
    try {
        Hostrun::AndroidDisplayMetrics d = Hostrun::Android::DefaultDisplayMetrics();
        m.density = d.density;
        m.densityDpi = static_cast<float>(d.densityDpi);
        m.heightPixels = d.heightPixels;
        m.widthPixels = d.widthPixels;
        m.scaledDensity = d.scaledDensity;
        m.xdpi = d.xdpi;
        m.ydpi = d.ydpi;
        // Square screens count as not portrait, which yields the same pair either way; 1080 wide
        // and 2400 high gives short 1080 and long 2400.
        const bool portrait = d.widthPixels < d.heightPixels;
        m.shortSide = portrait ? d.widthPixels : d.heightPixels;
        m.longSide = portrait ? d.heightPixels : d.widthPixels;
    } catch (const std::exception& e) {
        // Zeros make every caller use the engine's screen instead.
        Log::e(e);
    }
    return m;
}

Metrics& metrics() {
    static Metrics m = Read();
    return m;
}
}  // namespace

bool DisplayMetricsAndroid::IsAndroid() { return metrics().isAndroid; }
float DisplayMetricsAndroid::Density() { return metrics().density; }
float DisplayMetricsAndroid::DensityDPI() { return metrics().densityDpi; }
int DisplayMetricsAndroid::HeightPixels() { return metrics().heightPixels; }
int DisplayMetricsAndroid::WidthPixels() { return metrics().widthPixels; }
int DisplayMetricsAndroid::ShortSidePixels() { return metrics().shortSide; }
int DisplayMetricsAndroid::LongSidePixels() { return metrics().longSide; }
float DisplayMetricsAndroid::ScaledDensity() { return metrics().scaledDensity; }
float DisplayMetricsAndroid::XDPI() { return metrics().xdpi; }
float DisplayMetricsAndroid::YDPI() { return metrics().ydpi; }

// A setter touches its own field alone: overwriting WidthPixels leaves ShortSidePixels and
// LongSidePixels as derived at the read.
void DisplayMetricsAndroid::IsAndroid(bool v) { metrics().isAndroid = v; }
void DisplayMetricsAndroid::Density(float v) { metrics().density = v; }
void DisplayMetricsAndroid::DensityDPI(float v) { metrics().densityDpi = v; }
void DisplayMetricsAndroid::HeightPixels(int v) { metrics().heightPixels = v; }
void DisplayMetricsAndroid::WidthPixels(int v) { metrics().widthPixels = v; }
void DisplayMetricsAndroid::ShortSidePixels(int v) { metrics().shortSide = v; }
void DisplayMetricsAndroid::LongSidePixels(int v) { metrics().longSide = v; }
void DisplayMetricsAndroid::ScaledDensity(float v) { metrics().scaledDensity = v; }
void DisplayMetricsAndroid::XDPI(float v) { metrics().xdpi = v; }
void DisplayMetricsAndroid::YDPI(float v) { metrics().ydpi = v; }

// When this is the very first use, the static's own initialisation reads too, so Android is asked
// twice.
void detail::ReloadDisplayMetricsAndroid() { metrics() = Read(); }

}  // namespace Ostra
