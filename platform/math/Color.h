#pragma once
// Colour of the scene model: four float channels, 0..1 when in range.
namespace Hostrun {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Color, Color) = default;
};

}  // namespace Hostrun
