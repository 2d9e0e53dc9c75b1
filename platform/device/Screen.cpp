#include "device/Screen.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "scene/World.h"
#include "text/Text.h"

namespace Hostrun {

namespace {

struct Size {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

// One per world, so that a size set by one test never reaches the next.
struct ScreenState : WorldService {
    Size size;
};

Size s_NoWorldSize;
std::atomic<bool> s_DpiPinned{false};
std::atomic<float> s_Dpi{0};

Size& CurrentSize() {
    World* w = World::Current();
    return w ? w->Service<ScreenState>().size : s_NoWorldSize;
}

float EnvironmentDpi() {
    const char* v = std::getenv("HOSTRUN_SCREEN_DPI");
    float dpi = 0;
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
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
}

void Screen::SetDpi(std::optional<float> dpi) {
    s_Dpi.store(dpi.value_or(0), std::memory_order_relaxed);
    s_DpiPinned.store(dpi.has_value(), std::memory_order_release);
}

void Screen::Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
    SetDpi(std::nullopt);
}

}  // namespace Hostrun
