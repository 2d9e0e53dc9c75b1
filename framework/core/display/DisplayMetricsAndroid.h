#pragma once
// The Android display metrics, read once from the Java side on first use of
// the class and fixed from then on (a later rotation does not update them).
// On any other platform IsAndroid is false and every value stays 0; on
// Android a failed read is logged and leaves the values 0 too, so callers
// fall back to the engine's screen. Every value can be overwritten. Main
// thread only.
namespace Ostra {

class DisplayMetricsAndroid {
public:
    static bool IsAndroid();
    static float Density();
    static float DensityDPI();
    static int HeightPixels();
    static int WidthPixels();
    static int ShortSidePixels();
    static int LongSidePixels();
    static float ScaledDensity();
    static float XDPI();
    static float YDPI();

    static void IsAndroid(bool v);
    static void Density(float v);
    static void DensityDPI(float v);
    static void HeightPixels(int v);
    static void WidthPixels(int v);
    static void ShortSidePixels(int v);
    static void LongSidePixels(int v);
    static void ScaledDensity(float v);
    static void XDPI(float v);
    static void YDPI(float v);
};

namespace detail {
// Reads the Java side again, as at first use (tests).
void ReloadDisplayMetricsAndroid();
}  // namespace detail

}  // namespace Ostra
