#pragma once
// Colliders and rigid bodies of the scene model. There is no physics
// backend: bodies keep their settings and gather the forces added to them
// for a backend to apply. What is real is the one query the game makes of
// colliders: a ray against the box colliders of the active scenits.
//
// What a caller must know: a box collider is the box `size` around `center`
// in its scenit's own space, so it turns and scales with the scenit; the ray
// meets its surface (a ray that starts inside meets it at distance 0).
// Main thread only.
#include <optional>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class Collider : public Behaviour {
public:
    // The distance along `ray` (0..maxDistance) where it first meets this
    // collider, or none.
    virtual std::optional<float> Raycast(const Ray& /*ray*/, float /*maxDistance*/) const { return std::nullopt; }
};

class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    // Fields: "center", "size".
    void Read(const nlohmann::json& fields) override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point;
};

struct Physics {
    // Every enabled collider on an active scenit that the ray meets within
    // `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance);
};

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
