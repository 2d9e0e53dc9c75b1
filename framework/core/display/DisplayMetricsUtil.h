#pragma once
// Screen density and size classes: dots per inch, the scale against the
// 160 dpi baseline, pixel <-> dp conversions and the phone or tablet class.
// The density is Android's own on Android, else the engine's, and 160 when
// the engine reports none (0 or less), so conversions never divide by zero.
// The size class is computed on its first use and kept. Main thread only.
#include <cstdint>

namespace Ostra {

class DisplayMetricsUtil {
public:
    static constexpr float DEFAULT_DPI = 160.0f;

    enum class ResolutionType : int32_t { ldpi = 0, mdpi = 1, hdpi = 2, xhdpi = 3 };
    enum class ScreenSize : int32_t { smartphoneSmall = 0, smartphone = 1, tablet = 2 };

    static float GetDPI();
    static float GetScale();
    // scale * dp + 0.5, truncated toward zero.
    static int32_t DpToPixel(int32_t dp);
    static int32_t DpToPixel(float dp);
    // px / scale - 0.5, truncated toward zero (320 px at scale 2 give 159).
    static int32_t PixelToDp(int32_t px);
    static int32_t PixelToDp(float px);

    static ResolutionType GetResolutionType();
    // From the short side in dp: above 500 tablet, 300 to 500 smartphone,
    // below 300 smartphoneSmall. Fixed at the first call.
    static ScreenSize GetScreenSize();
    static bool IsScreenSizeSmartphoneSmall() { return GetScreenSize() == ScreenSize::smartphoneSmall; }
    static bool IsScreenSizeSmartphone() { return GetScreenSize() == ScreenSize::smartphone; }
    static bool IsScreenSizeTablet() { return GetScreenSize() == ScreenSize::tablet; }

    // Of the engine's screen, in pixels.
    static int32_t GetShortSide();
    static int32_t GetLongSide();
    static bool isScreenPortrait();
    // Rounded to one decimal, halves to even.
    static double GetShortSideInInch();
    static double GetLongSideInInch();
    static double GetShortSideInCentimeters();
    static double GetLongSideInCentimeters();
    static int32_t GetShortSideInDP() { return PixelToDp(GetShortSide()); }
    static int32_t GetLongSideInDP() { return PixelToDp(GetLongSide()); }

    static float GetDPI_Debug() { return GetDPI(); }
    static float GetScale_DEBUG() { return GetScale(); }
    // The kept class without computing it (smartphoneSmall before the first
    // GetScreenSize).
    static ScreenSize GetScreenSize_DEBUG();
};

namespace detail {
// Forgets the kept size class (tests).
void ResetScreenSize();
}  // namespace detail

}  // namespace Ostra
