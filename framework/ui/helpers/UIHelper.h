#pragma once
// UI conveniences: attach an element under a new parent keeping its authored
// layout, tint a whole subtree, ask whether a touch is over the UI, and a
// rotation about z given as one float for tweens to move. Main thread only;
// the touch query keeps static scratch storage and is not re-entrant.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

class UIHelper {
public:
    UIHelper() = delete;

    // Under `parent` without keeping its world placement; a rectangle then
    // gets back its anchored position, size, local scale and world rotation.
    static void AttachUI(Hostrun::Scenit* go, Hostrun::Scenit* parent);
    // The image and the text of `uiObj` and of every scenit below it,
    // inactive ones included, take `color`.
    static void SetUINodeColor(Hostrun::Scenit* uiObj, const Hostrun::Color& color);
    static void SetUINodeGrey(Hostrun::Scenit* uiObj) { SetUINodeColor(uiObj, {0.5f, 0.5f, 0.5f, 1}); }
    static void SetUINodeNormal(Hostrun::Scenit* uiObj) { SetUINodeColor(uiObj, Hostrun::Color::White()); }
    // Whether the first touch is over something the pointer router can hit;
    // false without a touch (the mouse does not count) or without a router.
    static bool IsPointOverScenit() { return IsPointOverScenitMobile(); }
    static bool IsPointOverScenitMobile();

private:
    static inline std::vector<Hostrun::RaycastResult> m_TestCache;
};

// A scenit's local rotation as degrees about z.
class TransformHandler {
public:
    explicit TransformHandler(Hostrun::Scenit* target) : m_Target(target) {}
    float degreeValue() const { return m_DegreeValue; }
    // Stores the angle and turns the target to it (x and y rotations zero).
    void degreeValue(float degree);
    static Hostrun::Quat Degree2Quaternion(float degree) { return Hostrun::Quat::Euler({0, 0, degree}); }

private:
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    float m_DegreeValue = 0;
};

}  // namespace Ostra
