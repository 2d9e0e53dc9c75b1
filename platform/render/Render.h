#pragma once
// What drawing code of the scene model needs to know about a scenit's looks:
// the renderer behaviour and its material, and particle systems. There is no
// drawing backend; these are the data a backend would read.
#include <string>

#include "math/Math.h"
#include "particles/ParticleSystem.h"
#include "scene/Behaviour.h"

namespace Hostrun {

struct Shader {
    std::string name;
};

struct Material {
    const Shader* shader = nullptr;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 size;
};

class Renderer : public Behaviour {
public:
    Material* material = nullptr;  // not owned
    Bounds bounds;                 // what it covers, as a drawing backend sets it
};

}  // namespace Hostrun
