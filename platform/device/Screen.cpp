#include "device/Screen.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "text/Text.h"

namespace Hostrun {

namespace {
std::atomic<int> s_Width{Screen::kHeadlessWidth};
std::atomic<int> s_Height{Screen::kHeadlessHeight};
std::atomic<bool> s_DpiPinned{false};
std::atomic<float> s_Dpi{0};

float EnvironmentDpi() {
    const char* v = std::getenv("HOSTRUN_SCREEN_DPI");
    float dpi = 0;
    if (!v || !Text::TryParseFloat(v, dpi) || !(dpi > 0)) return 0;
    return dpi;
}
}  // namespace

int Screen::width() { return s_Width.load(std::memory_order_relaxed); }
int Screen::height() { return s_Height.load(std::memory_order_relaxed); }

float Screen::dpi() {
    return s_DpiPinned.load(std::memory_order_acquire) ? s_Dpi.load(std::memory_order_relaxed) : EnvironmentDpi();
}

void Screen::SetSize(int width, int height) {
    s_Width.store(std::max(width, 1), std::memory_order_relaxed);
    s_Height.store(std::max(height, 1), std::memory_order_relaxed);
}

void Screen::SetDpi(std::optional<float> dpi) {
    s_Dpi.store(dpi.value_or(0), std::memory_order_relaxed);
    s_DpiPinned.store(dpi.has_value(), std::memory_order_release);
}

void Screen::Reset() {
    SetSize(kHeadlessWidth, kHeadlessHeight);
    SetDpi(std::nullopt);
}

}  // namespace Hostrun
