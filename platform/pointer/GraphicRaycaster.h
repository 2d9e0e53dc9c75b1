#pragma once
// Finds the graphics of one canvas under a pointer. It sits on the canvas's
// scenit and sees the graphics whose nearest canvas is that canvas (a canvas
// below needs a raycaster of its own). A graphic is hit when it is active and
// enabled, a raycast target, the point lies in its rectangle and in every
// mask above it, and the graphic does not face away from the camera. A
// disabled raycaster hits nothing.
#include <vector>

#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class Canvas;

class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    // Appends the hits, topmost (drawn last) first.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;

    void OnEnabled() override;
    void Read(const nlohmann::json& fields) override;
};

}  // namespace Hostrun
