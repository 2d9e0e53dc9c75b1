#pragma once
// The screen the program runs on: its size in pixels and its density in dots
// per inch. Headless there is no display to ask, so the screen is what it is
// configured to be: 1080 x 1920 (portrait) and 0 dpi, the engine's answer for
// "unknown", unless $HOSTRUN_SCREEN_DPI, a test or the window sets others.
// The size belongs to the live world (each world starts from the default, so
// a size one test sets never reaches the next); without a world it is the
// process's own. Read and set the size on the main thread; the density from
// any thread.
//
// Orientation: the screen starts portrait. Asking for a fixed orientation
// turns the screen there at once, and the size takes the orientation's shape
// (landscape: width at least the height; portrait: the other way). Asking for
// automatic rotation keeps the current orientation while the auto-rotation
// switches allow it, else turns to the first allowed one of portrait,
// landscape left, landscape right and upside down. Like the size, the
// orientation and the switches belong to the live world.
#include <optional>

#include "platform/math/Math.h"

namespace Hostrun {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

// Where automatic rotation may turn the screen.
struct AutoRotation {
    bool toPortrait = true;
    bool toPortraitUpsideDown = true;
    bool toLandscapeLeft = true;
    bool toLandscapeRight = true;
    bool operator==(const AutoRotation&) const = default;
};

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
    // The orientation the screen has now; never AutoRotation.
    static ScreenOrientation orientation();
    // What was asked last: a fixed orientation or AutoRotation.
    static ScreenOrientation requestedOrientation();
    static void SetOrientation(ScreenOrientation orientation);
    static AutoRotation autoRotation();
    // Applies at once while automatic rotation is asked for.
    static void SetAutoRotation(AutoRotation rotation);

    // The default size, portrait with every rotation allowed, and the
    // environment's density again (tests).
    static void Reset();
};

}  // namespace Hostrun
