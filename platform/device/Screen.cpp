/*
 * Holds the screen's size, orientation and rotation rules for the live world, or for the process
 * when there is none, and keeps the dots per inch apart as process-wide atomics. SetOrientation
 * and SetAutoRotation go through Turn and Rotate, which swap width and height when the shape does
 * not fit the new orientation. No lock guards the size; only the dpi is built for reading across
 * threads.
 */
#include "platform/device/Screen.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "platform/scene/World.h"
#include "platform/text/Text.h"

namespace Hostrun {

namespace {

struct Size {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    // The orientation in effect, never AutoRotation; that value can appear only in the requested
    // one below.
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    ScreenOrientation requested = ScreenOrientation::Portrait;
    AutoRotation rotation;
};

// One per world, so that a size set by one test never reaches the next.
struct ScreenState : WorldService {
    Size size;
};

Size s_NoWorldSize;

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

bool Allowed(const AutoRotation& r, ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait: return r.toPortrait;
        case ScreenOrientation::PortraitUpsideDown: return r.toPortraitUpsideDown;
        case ScreenOrientation::LandscapeLeft: return r.toLandscapeLeft;
        case ScreenOrientation::LandscapeRight: return r.toLandscapeRight;
        case ScreenOrientation::AutoRotation: break;
    }
    return false;
}

// Swaps the sides only when they disagree with the target: 1080x1920 turned to LandscapeLeft
// becomes 1920x1080, and going on to LandscapeRight leaves it so. A square is never swapped.
void Turn(Size& s, ScreenOrientation to) {
    s.orientation = to;
    if (IsLandscape(to) ? s.width < s.height : s.height < s.width) std::swap(s.width, s.height);
}

// Automatic rotation stays where it is while that is allowed.
void Rotate(Size& s) {
    // If the current orientation is not allowed, the first allowed one in the list below wins:
    // from Portrait with only the landscapes allowed, LandscapeLeft. With none allowed, nothing
    // changes.
    if (Allowed(s.rotation, s.orientation)) return;
    for (ScreenOrientation o : {ScreenOrientation::Portrait, ScreenOrientation::LandscapeLeft,
                                ScreenOrientation::LandscapeRight, ScreenOrientation::PortraitUpsideDown})
        if (Allowed(s.rotation, o)) return Turn(s, o);
}
std::atomic<bool> s_DpiPinned{false};
std::atomic<float> s_Dpi{0};

Size& CurrentSize() {
    World* w = World::Current();
    return w ? w->Service<ScreenState>().size : s_NoWorldSize;
}

float EnvironmentDpi() {
    const char* v = std::getenv("HOSTRUN_SCREEN_DPI");
    float dpi = 0;
    // Written as !(dpi > 0) so that NaN is refused along with zero and negative values; 0 stands
    // for no known value.
    if (!v || !Text::TryParseFloat(v, dpi) || !(dpi > 0)) return 0;
    return dpi;
}

}  // namespace

int Screen::width() { return CurrentSize().width; }
int Screen::height() { return CurrentSize().height; }

float Screen::dpi() {
    return s_DpiPinned.load(std::memory_order_acquire) ? s_Dpi.load(std::memory_order_relaxed) : EnvironmentDpi();
}

void Screen::SetSize(int width, int height) {
    Size& s = CurrentSize();
    // Sides are at least 1, so 800x0 is stored as 800x1. The orientation stays as it was, even if
    // the new shape does not match it.
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
}

void Screen::SetDpi(std::optional<float> dpi) {
    // The value is stored before the flag. The release here pairs with the acquire in dpi(), so a
    // reader that sees the flag set by this call also sees its value.
    s_Dpi.store(dpi.value_or(0), std::memory_order_relaxed);
    s_DpiPinned.store(dpi.has_value(), std::memory_order_release);
}

ScreenOrientation Screen::orientation() { return CurrentSize().orientation; }
ScreenOrientation Screen::requestedOrientation() { return CurrentSize().requested; }
AutoRotation Screen::autoRotation() { return CurrentSize().rotation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    Size& s = CurrentSize();
    s.requested = orientation;
    if (orientation == ScreenOrientation::AutoRotation)
        Rotate(s);
    else
        Turn(s, orientation);
}

void Screen::SetAutoRotation(AutoRotation rotation) {
    Size& s = CurrentSize();
    s.rotation = rotation;
    // Under a fixed orientation the rules are only stored; they take effect once AutoRotation is
    // requested.
    if (s.requested == ScreenOrientation::AutoRotation) Rotate(s);
}

void Screen::Reset() {
    // Resets just the size in use now, the live world's or the process's, while the dpi pin below
    // is lifted for the whole process.
    CurrentSize() = Size{};
    SetDpi(std::nullopt);
}

}  // namespace Hostrun
