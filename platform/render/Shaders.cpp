/*
 * One constant table ties each shader name to its draw mode; lookup and listing both point into
 * that table instead of copying, so callers own nothing and must not free it.
 */
#include "platform/render/Shaders.h"

#include <array>

namespace Hostrun {

namespace {
const std::array<Shader, 8> kBuiltIns = {{
    {std::string(Shaders::kSprite), DrawMode::Sprite},
    {std::string(Shaders::kUi), DrawMode::Ui},
    {std::string(Shaders::kAdditive), DrawMode::Additive},
    {std::string(Shaders::kGreyscale), DrawMode::Greyscale},
    {std::string(Shaders::kCircleReveal), DrawMode::CircleReveal},
    {std::string(Shaders::kClipRect), DrawMode::ClipRect},
    {std::string(Shaders::kSurface), DrawMode::Surface},
    {std::string(Shaders::kCutout), DrawMode::Cutout},
}};
}  // namespace

// Names match exactly, case included, and an unknown one gives null.
const Shader* Shaders::Find(std::string_view name) {
    for (const Shader& s : kBuiltIns)
        if (s.name == name) return &s;
    return nullptr;
}

std::span<const Shader> Shaders::All() { return kBuiltIns; }

}  // namespace Hostrun
