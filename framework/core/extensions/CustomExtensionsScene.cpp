/*
 * Reads and changes scenit trees for callers that may hold a null pointer. The axis setters share
 * two read-edit-write helpers, the rigid body functions and GetMeshCenter share one walk over
 * active descendants, and SetAllLayer uses the breadth-first walk, which also reaches inactive
 * scenits. Choosing between the two walks decides whether hidden objects are affected.
 */
#include "framework/core/extensions/CustomExtensionsScene.h"

#include <cmath>
#include <deque>
#include <numbers>

#include "framework/core/parse/Helper.h"
#include "platform/render/Render.h"

namespace Ostra::CustomExtensions {

using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {
// The T behaviours of `go` (even when inactive) and of its descendants that
// are active in the hierarchy.
template <class T, class F>
void ForEachInActiveTree(Scenit* go, F&& f) {
    if (!go) return;
    // The object's own behaviours are taken outside the walk, which is why its active state plays
    // no part for them.
    for (T* t : go->GetBehaviours<T>()) f(*t);
    for (auto& child : go->children())
        child->Walk(false, [&](const Scenit& s) {
            for (T* t : s.GetBehaviours<T>()) f(*t);
            return true;
        });
}

template <class F>
void EditPosition(Scenit* trans, F&& edit) {
    if (!trans) return;
    // Read afresh on each call, so SetX followed by SetY keeps the new x.
    Vec3 p = trans->position();
    edit(p);
    trans->SetPosition(p);
}

template <class F>
void EditLocalPosition(Scenit* trans, F&& edit) {
    if (!trans) return;
    Vec3 p = trans->localPosition();
    edit(p);
    trans->SetLocalPosition(p);
}
}  // namespace

void SetX(Scenit* trans, float x) { EditPosition(trans, [x](Vec3& p) { p.x = x; }); }
void SetY(Scenit* trans, float y) { EditPosition(trans, [y](Vec3& p) { p.y = y; }); }
void SetZ(Scenit* trans, float z) { EditPosition(trans, [z](Vec3& p) { p.z = z; }); }
void SetLocalX(Scenit* trans, float x) { EditLocalPosition(trans, [x](Vec3& p) { p.x = x; }); }
void SetLocalY(Scenit* trans, float y) { EditLocalPosition(trans, [y](Vec3& p) { p.y = y; }); }
void SetLocalZ(Scenit* trans, float z) { EditLocalPosition(trans, [z](Vec3& p) { p.z = z; }); }

void SetLocalPos(Scenit* obj, Vec3 pos) {
    if (obj) obj->SetLocalPosition(pos);
}
void SetPos(Scenit* obj, Vec3 pos) {
    if (obj) obj->SetPosition(pos);
}
void SetAngle(Scenit* obj, Vec3 angle) {
    if (obj) obj->SetLocalEulerAngles(angle);
}

void LookAtXZ(Scenit* trans, Vec3 target) {
    if (!trans) return;
    const Vec3 from = trans->position();
    const float dx = target.x - from.x, dz = target.z - from.z;
    // atan2(0, 0) is 0, so without this return the transform would snap to face +z.
    if (dx == 0 && dz == 0) return;
    // Forward is +z: the yaw that turns it to (dx, 0, dz).
    const float yaw = std::atan2(dx, dz) * 180.f / std::numbers::pi_v<float>;
    // A target due +x gives atan2(1, 0), a yaw of 90 degrees. The whole world rotation is
    // replaced, so earlier pitch and roll are lost.
    trans->SetRotation(Hostrun::Quat::Euler({0, yaw, 0}));
}

void ResetTrans(Scenit* trans, float scaleRate, bool /*local*/) {
    if (!trans) return;
    trans->SetLocalPosition({});
    trans->SetLocalEulerAngles({});
    trans->SetLocalScale({scaleRate, scaleRate, scaleRate});
}

void ResetTrs(Scenit* go) {
    if (!go) return;
    go->SetLocalPosition({});
    go->SetLocalScale({1, 1, 1});
    go->SetLocalRotation(Hostrun::Quat::Euler({}));
}

void ResetLocalAngle(Scenit* go) {
    if (go) go->SetLocalEulerAngles({});
}
void ResetLocalPos(Scenit* go) {
    if (go) go->SetLocalPosition({});
}

std::vector<Scenit*> GetChildTrsList(Scenit* trsRoot) {
    std::vector<Scenit*> out;
    if (!trsRoot) return out;
    out.reserve(trsRoot->childCount());
    // The list holds plain pointers; the parent keeps ownership of the children.
    for (auto& c : trsRoot->children()) out.push_back(c.get());
    return out;
}

void IterateScenit(Scenit* go, const std::function<void(Scenit*)>& handle) {
    if (!go) return;
    std::deque<Scenit*> queue{go};
    while (!queue.empty()) {
        Scenit* s = queue.front();
        queue.pop_front();
        // Queued before `handle` runs, so children that it adds to this scenit are not visited.
        // The queue holds plain pointers: `handle` must not destroy a scenit still waiting in it.
        // A root with children A and B, and A1 under A, is visited as root, A, B, A1.
        for (auto& c : s->children()) queue.push_back(c.get());
        if (handle) handle(s);
    }
}

void SetAllLayer(Scenit* go, int layer) {
    IterateScenit(go, [layer](Scenit* s) { s->SetLayer(layer); });
}

Scenit* FindFunc(Scenit* transform, std::string_view name, bool fullMatch, bool ignoreCase) {
    if (!transform) return nullptr;
    // A direct match wins over a deeper one, but after that the first child's whole subtree is
    // searched before the second child's, so a deep match there hides a shallower one further on.
    // The name of the starting scenit itself is not compared.
    if (Scenit* hit = transform->FindPath(name)) return hit;
    for (auto& c : transform->children())
        if (Scenit* hit = FindFunc(c.get(), name, fullMatch, ignoreCase)) return hit;
    return nullptr;
}

void SetRigidBodiesKinematic(Scenit* obj, bool state) {
    // Passing false therefore releases the bodies except the tagged ones.
    ForEachInActiveTree<Hostrun::Rigidbody>(
        obj, [state](Hostrun::Rigidbody& b) { b.isKinematic = state || b.scenit()->CompareTag("StayKinematic"); });
}

void SetColliderEnable(Scenit* obj, bool state) { Helper::SetCollider(obj, state); }

void AddRigidBodiesForce(Scenit* obj, Vec3 force, Hostrun::ForceMode mode) {
    ForEachInActiveTree<Hostrun::Rigidbody>(obj, [&](Hostrun::Rigidbody& b) { b.AddForce(force, mode); });
}

void SetRigidBodiesDrag(Scenit* obj, float dragVal) {
    ForEachInActiveTree<Hostrun::Rigidbody>(obj, [dragVal](Hostrun::Rigidbody& b) { b.drag = dragVal; });
}

void SetRigidBodiesAngularDrag(Scenit* obj, float dragVal) {
    ForEachInActiveTree<Hostrun::Rigidbody>(obj, [dragVal](Hostrun::Rigidbody& b) { b.angularDrag = dragVal; });
}

Vec3 GetMeshSize(Scenit* objRoot) {
    // Looks at the object alone, unlike GetMeshCenter, so a root whose renderers sit on its
    // children answers zero.
    auto* r = objRoot ? objRoot->GetBehaviour<Hostrun::Renderer>() : nullptr;
    return r ? r->bounds.size : Vec3{};
}

Vec3 GetMeshCenter(Scenit* objRoot) {
    if (!objRoot) return {};
    Vec3 sum;
    int count = 0;
    // Each renderer weighs the same whatever its size: centres at x 0 and x 4 give 2.
    ForEachInActiveTree<Hostrun::Renderer>(objRoot, [&](Hostrun::Renderer& r) {
        sum = sum + r.bounds.center;
        ++count;
    });
    // No renderer: the mean of nothing would be NaN; the object's own place
    // is the centre a caller can use.
    return count ? sum * (1.f / static_cast<float>(count)) : objRoot->position();
}

}  // namespace Ostra::CustomExtensions
