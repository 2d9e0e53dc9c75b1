#pragma once
// Colliders and rigid bodies of the scene model. There is no physics
// backend: a collider is a behaviour whose enabled flag a backend would
// honour, and a body keeps its settings and gathers the forces added to it
// for a backend to apply.
#include <utility>
#include <vector>

#include "math/Math.h"
#include "scene/Behaviour.h"

namespace Hostrun {

class Collider : public Behaviour {};

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody : public Behaviour {
public:
    struct AddedForce {
        Vec3 force;
        ForceMode mode;
        friend bool operator==(const AddedForce&, const AddedForce&) = default;
    };

    bool isKinematic = false;
    float drag = 0;
    float angularDrag = 0.05f;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force) { addedForces_.push_back({force, mode}); }
    // What was added since the backend last took them, oldest first.
    const std::vector<AddedForce>& addedForces() const { return addedForces_; }
    std::vector<AddedForce> TakeAddedForces() { return std::exchange(addedForces_, {}); }

private:
    std::vector<AddedForce> addedForces_;
};

}  // namespace Hostrun
