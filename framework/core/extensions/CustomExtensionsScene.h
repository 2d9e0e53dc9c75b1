#pragma once
// The scene group of the framework's conveniences: per-axis transform
// setters and resets, walks and lookups over scenit trees, components added
// when missing, rigid bodies and colliders of a tree, and renderer bounds.
//
// A null scenit is ignored (or answers null, an empty list, zero). Walks over
// "the object and its active descendants" take the object itself even when it
// is inactive and, below it, only what is active in the hierarchy. Main
// thread only.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Physics.h"
#include "platform/scene/Scenit.h"

namespace Ostra::CustomExtensions {

// One component of the world position, keeping the other two.
void SetX(Hostrun::Scenit* trans, float x);
void SetY(Hostrun::Scenit* trans, float y);
void SetZ(Hostrun::Scenit* trans, float z);
// One component of the local position.
void SetLocalX(Hostrun::Scenit* trans, float x);
void SetLocalY(Hostrun::Scenit* trans, float y);
void SetLocalZ(Hostrun::Scenit* trans, float z);
void SetLocalPos(Hostrun::Scenit* obj, Hostrun::Vec3 pos);
void SetPos(Hostrun::Scenit* obj, Hostrun::Vec3 pos);
// Local Euler angles, in degrees.
void SetAngle(Hostrun::Scenit* obj, Hostrun::Vec3 angle);
// Turns about the vertical axis only, towards the target moved to the
// transform's own height; a target straight above or below changes nothing.
void LookAtXZ(Hostrun::Scenit* trans, Hostrun::Vec3 target);
// Local position and Euler angles zero, local scale `scaleRate` on all three
// axes; `local` changes nothing.
void ResetTrans(Hostrun::Scenit* trans, float scaleRate = 1, bool local = true);
// Local position zero, local scale one, no local rotation.
void ResetTrs(Hostrun::Scenit* go);
void ResetLocalAngle(Hostrun::Scenit* go);
void ResetLocalPos(Hostrun::Scenit* go);
// The direct children in child order, inactive ones included.
std::vector<Hostrun::Scenit*> GetChildTrsList(Hostrun::Scenit* trsRoot);

// Breadth first from `go`: takes the next scenit, queues its direct children
// in child order (inactive ones included), then hands the taken one to
// `handle` (which may be empty).
void IterateScenit(Hostrun::Scenit* go, const std::function<void(Hostrun::Scenit*)>& handle);
void SetAllLayer(Hostrun::Scenit* go, int layer);

// The T on `go`, added when it has none.
template <class T>
T* AddMissingComponent(Hostrun::Scenit* go) {
    if (!go) return nullptr;
    if (T* found = go->GetBehaviour<T>()) return found;
    return go->AddBehaviour<T>();
}

// Depth first: the child at `name` (a name or a relative "a/b" path) under
// `transform`, else the same search in each child in order; null when none.
// `fullMatch` and `ignoreCase` change nothing.
Hostrun::Scenit* FindFunc(Hostrun::Scenit* transform, std::string_view name, bool fullMatch = true,
                          bool ignoreCase = false);
// The T on what FindFunc finds; null when there is none.
template <class T>
T* FindWithSubString(Hostrun::Scenit* transform, std::string_view name, bool fullMatch = true,
                     bool ignoreCase = false) {
    Hostrun::Scenit* found = FindFunc(transform, name, fullMatch, ignoreCase);
    return found ? found->GetBehaviour<T>() : nullptr;
}

// Rigid bodies and colliders of the object and its active descendants. A
// body on a scenit tagged "StayKinematic" always becomes kinematic.
void SetRigidBodiesKinematic(Hostrun::Scenit* obj, bool state);
void SetColliderEnable(Hostrun::Scenit* obj, bool state);
void AddRigidBodiesForce(Hostrun::Scenit* obj, Hostrun::Vec3 force,
                         Hostrun::ForceMode mode = Hostrun::ForceMode::Force);
void SetRigidBodiesDrag(Hostrun::Scenit* obj, float dragVal = 0);
void SetRigidBodiesAngularDrag(Hostrun::Scenit* obj, float dragVal = 0.05f);

// The size of the bounds of the renderer on the object itself; zero without.
Hostrun::Vec3 GetMeshSize(Hostrun::Scenit* objRoot);
// The mean of the bounds centres of the renderers on the object and its
// active descendants; the object's own position when there is none.
Hostrun::Vec3 GetMeshCenter(Hostrun::Scenit* objRoot);

}  // namespace Ostra::CustomExtensions
