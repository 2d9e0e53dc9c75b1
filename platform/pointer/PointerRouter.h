#pragma once
// The pointer router turns the frame's pointer input into pointer events. At
// the start of every frame the current router (the last one enabled that is
// still active) raycasts each pointer that is pressed, held, released or
// scrolling over every enabled graphic raycaster, and sends to what lies on
// top: down, initialise potential drag (at the press, to what a drag would
// move), begin drag (once the pointer moved `pixelDragThreshold` pixels from
// the press), drag, end drag, up, click (when the release is over what took
// the press and no drag took it away) and scroll.
//
// Hits are ordered topmost first: canvases over the screen above those drawn
// through cameras, a camera of greater depth above a lesser one, then the
// higher canvas sorting order, then what is drawn later within a canvas.
#include <map>
#include <vector>

#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"

namespace Hostrun {

class PointerRouter : public Behaviour {
public:
    static PointerRouter* current();
    // The current router's pass of the frame (the UI's frame start calls it).
    static void ProcessCurrent();

    int pixelDragThreshold = 10;

    // Every hit under the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // What a pointer (-1 the mouse, else a finger id) hit at its last event;
    // null when it hit nothing or is not known.
    Scenit* CurrentHit(int pointerId) const;
    const PointerEventData* pointerData(int pointerId) const;

    void Process();
    void OnEnabled() override;
    void Read(const nlohmann::json& fields) override;

private:
    void ProcessPointer(PointerEventData& data, Vec2 position, bool pressed, bool held, bool released, Vec2 scroll);
    void Press(PointerEventData& data);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data);

    std::map<int, PointerEventData> pointers_;
    std::vector<RaycastResult> hits_;  // reused
};

}  // namespace Hostrun
