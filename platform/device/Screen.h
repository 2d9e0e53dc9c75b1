#pragma once
// The screen the program runs on: its size in pixels and its density in dots
// per inch. Headless there is no display to ask, so the screen is what it is
// configured to be: 1080 x 1920 (portrait) and 0 dpi, the engine's answer for
// "unknown", unless $HOSTRUN_SCREEN_DPI, a test or the window sets others.
// The size belongs to the live world (each world starts from the default, so
// a size one test sets never reaches the next); without a world it is the
// process's own. Read and set the size on the main thread; the density from
// any thread.
#include <optional>

#include "math/Math.h"

namespace Hostrun {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Dots per inch; 0 when unknown.
    static float dpi();

    // Sizes below 1 are taken as 1.
    static void SetSize(int width, int height);
    // nullopt goes back to $HOSTRUN_SCREEN_DPI (0 when unset or not a number).
    static void SetDpi(std::optional<float> dpi);
    // The default size and the environment's density again (tests).
    static void Reset();
};

}  // namespace Hostrun
