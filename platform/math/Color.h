#pragma once
// Colours of the scene model: four float channels, 0..1 when in range, and
// the 8-bit form that meshes carry.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Hostrun {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Color, Color) = default;
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Color32, Color32) = default;
    // Channels clamped to 0..1 and rounded to the nearest step.
    static Color32 From(Color c) {
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
};

}  // namespace Hostrun
