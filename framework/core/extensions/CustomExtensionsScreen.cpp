/*
 * Scales lengths by the ratio of screen density to DEFAULT_DPI; both directions use the same
 * guarded density, so they undo each other: 100 pixels at 320 dpi are 50 dp.
 */
#include "framework/core/extensions/CustomExtensionsScreen.h"

#include "platform/device/Screen.h"
#include "framework/core/display/DisplayMetricsUtil.h"

namespace Ostra::CustomExtensions {

namespace {
float ScreenDpi() {
    const float dpi = Hostrun::Screen::dpi();
    return dpi > 0 ? dpi : DisplayMetricsUtil::DEFAULT_DPI;
}
}  // namespace

float Pixel2DP(float pixel) { return pixel * DisplayMetricsUtil::DEFAULT_DPI / ScreenDpi(); }
float DP2Pixel(float dp) { return ScreenDpi() / DisplayMetricsUtil::DEFAULT_DPI * dp; }

}  // namespace Ostra::CustomExtensions
