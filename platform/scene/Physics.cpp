/*
 * Finds where a ray meets the colliders of the current world. RaycastAll asks the enabled
 * colliders for a distance one by one and sorts the answers; BoxCollider gets its answer by taking
 * the ray into its scenit's space and clipping it against three pairs of faces.
 */
#include "platform/scene/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Hostrun {

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Scenit* s = scenit();
    if (!s || maxDistance < 0) return std::nullopt;
    // The scenit's transform is affine, so the ray keeps its parameter (the
    // world distance) in the box's own space.
    const Vec3 o = s->InverseTransformPoint(ray.origin);
    // Left unnormalized on purpose of the parameter: at scale 2 a direction of 1 becomes 0.5 and
    // an origin at -5 becomes -2.5, so a unit box is met at (-0.5 + 2.5) / 0.5 = 4, the world
    // distance.
    const Vec3 d = s->InverseTransformPoint(ray.origin + ray.direction) - o;
    const float lo[3] = {center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2,
                         center.z - std::fabs(size.z) / 2};
    const float hi[3] = {center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2,
                         center.z + std::fabs(size.z) / 2};
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    float near = 0, far = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would be meaningless, so the ray either misses
        // or is not limited by this axis.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far) return std::nullopt;
    }
    return near;
}

void BoxCollider::Read(const nlohmann::json& j) {
    Fields::Read(j, "center", center);
    Fields::Read(j, "size", size);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    World* w = World::Current();
    if (!w) return hits;
    for (Collider* c : w->FindBehaviours<Collider>()) {
        if (!c->enabled()) continue;
        if (std::optional<float> t = c->Raycast(ray, maxDistance)) hits.push_back({c, *t, ray.GetPoint(*t)});
    }
    // Stable, so colliders at equal distance keep the order in which they were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace Hostrun
