#pragma once
// What drawing code of the scene model needs to know about a scenit's looks:
// the renderer behaviour and its material, and particle systems. There is no
// drawing backend; these are the data a backend would read.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "math/Math.h"
#include "particles/ParticleSystem.h"
#include "scene/Behaviour.h"

namespace Hostrun {

struct Shader {
    std::string name;
};

// A shader and the named float properties its shader reads ("_Radium"); a
// property never set reads 0.
struct Material {
    const Shader* shader = nullptr;
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.f : it->second;
    }
    bool HasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }

private:
    std::map<std::string, float, std::less<>> floats_;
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
    // Renderers of higher order draw later, over the others of their layer.
    int sortingOrder = 0;
};

}  // namespace Hostrun
