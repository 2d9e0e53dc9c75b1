/*
 * Derives scale, dp conversions, physical lengths and two classifications from a density and the
 * engine's screen size. GetDPI is evaluated afresh on each call, so a changed density shows at
 * once in conversions and in the resolution type. The screen size class is held in file state
 * instead and ignores later changes until it is reset. Side lengths come from the engine even when
 * the density comes from Android.
 */
#include "framework/core/display/DisplayMetricsUtil.h"

#include <algorithm>

#include "platform/device/Screen.h"
#include "framework/core/display/DisplayMetricsAndroid.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {
DisplayMetricsUtil::ScreenSize s_ScreenSize = DisplayMetricsUtil::ScreenSize::smartphoneSmall;
bool s_ScreenSizeInitialised = false;

// For example 2.25 becomes 22.5, goes to the even 22 and returns 2.2.
double OneDecimal(double v) { return Hostrun::Text::RoundHalfEven(v * 10.0) / 10.0; }
}  // namespace

float DisplayMetricsUtil::GetDPI() {
    if (DisplayMetricsAndroid::IsAndroid() && DisplayMetricsAndroid::DensityDPI() > 0)
        return DisplayMetricsAndroid::DensityDPI();
    const float dpi = Hostrun::Screen::dpi();
    return dpi > 0 ? dpi : DEFAULT_DPI;
}

float DisplayMetricsUtil::GetScale() { return GetDPI() / DEFAULT_DPI; }

int32_t DisplayMetricsUtil::DpToPixel(int32_t dp) { return DpToPixel(static_cast<float>(dp)); }
// Adding a half rounds to nearest for positive input only: at scale 2, -3 dp give -5.5 and end as
// -5.
int32_t DisplayMetricsUtil::DpToPixel(float dp) { return static_cast<int32_t>(GetScale() * dp + 0.5f); }
int32_t DisplayMetricsUtil::PixelToDp(int32_t px) { return PixelToDp(static_cast<float>(px)); }
// A round trip can lose one: at scale 1.5, 10 dp become 15 px, and those give 9.5, cut to 9 dp.
int32_t DisplayMetricsUtil::PixelToDp(float px) { return static_cast<int32_t>(px / GetScale() - 0.5f); }

DisplayMetricsUtil::ResolutionType DisplayMetricsUtil::GetResolutionType() {
    const float s = GetDPI() / DEFAULT_DPI;
    // Checked from the highest limit down, since each test relies on the ones before it having
    // failed.
    if (s > 1.5f) return ResolutionType::xhdpi;
    if (s > 1.f) return ResolutionType::hdpi;
    if (s > 0.75f) return ResolutionType::mdpi;
    return ResolutionType::ldpi;
}

DisplayMetricsUtil::ScreenSize DisplayMetricsUtil::GetScreenSize() {
    if (!s_ScreenSizeInitialised) {
        // A short side of 1080 px at 480 dpi gives 359 dp, a smartphone.
        const int32_t d = PixelToDp(GetShortSide());
        s_ScreenSize = d > 500 ? ScreenSize::tablet : d >= 300 ? ScreenSize::smartphone : ScreenSize::smartphoneSmall;
        s_ScreenSizeInitialised = true;
    }
    return s_ScreenSize;
}

DisplayMetricsUtil::ScreenSize DisplayMetricsUtil::GetScreenSize_DEBUG() { return s_ScreenSize; }

int32_t DisplayMetricsUtil::GetShortSide() { return std::min(Hostrun::Screen::width(), Hostrun::Screen::height()); }
int32_t DisplayMetricsUtil::GetLongSide() { return std::max(Hostrun::Screen::width(), Hostrun::Screen::height()); }
bool DisplayMetricsUtil::isScreenPortrait() { return Hostrun::Screen::width() < Hostrun::Screen::height(); }

double DisplayMetricsUtil::GetShortSideInInch() { return OneDecimal(static_cast<float>(GetShortSide()) / GetDPI()); }
double DisplayMetricsUtil::GetLongSideInInch() { return OneDecimal(static_cast<float>(GetLongSide()) / GetDPI()); }
double DisplayMetricsUtil::GetShortSideInCentimeters() {
    return OneDecimal(static_cast<float>(GetShortSide()) / GetDPI() * 2.54f);
}
double DisplayMetricsUtil::GetLongSideInCentimeters() {
    return OneDecimal(static_cast<float>(GetLongSide()) / GetDPI() * 2.54f);
}

void detail::ResetScreenSize() {
    s_ScreenSize = DisplayMetricsUtil::ScreenSize::smartphoneSmall;
    s_ScreenSizeInitialised = false;
}

}  // namespace Ostra
