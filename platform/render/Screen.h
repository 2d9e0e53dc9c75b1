#pragma once
// The screen's size in pixels. Headless it is 1080x1920 (portrait) unless a
// test or the window sets another; each world starts from that default.
#include "math/Math.h"

namespace Hostrun {

struct Screen {
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
};

}  // namespace Hostrun
