#pragma once
// Pointer events: what a press, a release, a drag or a scroll tells the
// behaviours under the pointer. A behaviour receives an event by deriving
// from its handler interface; the event goes to the first scenit, from the
// one hit upwards, that has a handler for it (so a button's label passes its
// click to the button).
#include <exception>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

class Camera;
class Graphic;
class GraphicRaycaster;
class Scenit;

// One graphic under the pointer. Results are ordered topmost first. Kept
// across frames (the press's result), so what it names may die meanwhile.
struct RaycastResult {
    Handle<Scenit> scenit;  // absent when nothing was hit
    Handle<Graphic> graphic;
    Handle<GraphicRaycaster> module;
    float distance = 0;
    int sortingOrder = 0;
    int depth = 0;
    Vec2 screenPosition;
    Vec3 worldPosition;
    bool isValid() const { return scenit.get() != nullptr; }
};

enum class PointerButton { Left, Right, Middle };

// What the router knows of one pointer (the mouse, or one finger), handed to
// every handler. Handlers may read it and may Use() it.
struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else the finger's id
    PointerButton button = PointerButton::Left;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // What received the press, the pressed scenit itself, and what is dragged.
    Handle<Scenit> pointerPress;
    Handle<Scenit> rawPointerPress;
    Handle<Scenit> pointerDrag;
    Handle<Scenit> lastPress;  // what took the last release, for double clicks
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;  // real time of the last click
    bool used = false;

    // The camera the press was seen through (null over the screen).
    const Camera* pressEventCamera() const;
    const Camera* enterEventCamera() const;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and a release over the same handler, without a drag between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// At the press, on what a drag would move.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

// Sending an event by hand.
struct PointerEvents {
    // Calls `call` on every enabled behaviour of `target` that implements H;
    // a handler that throws is logged. False when none did.
    template <class H, class F>
    static bool Execute(Scenit* target, F&& call);
    // The first scenit from `target` upwards with an enabled H, or null.
    template <class H>
    static Scenit* GetEventHandler(Scenit* target);
    // Execute on GetEventHandler; the scenit that handled it, or null.
    template <class H, class F>
    static Scenit* ExecuteHierarchy(Scenit* target, F&& call);
private:
    // A copy: a handler may add or remove behaviours.
    static std::vector<Behaviour*> Behaviours(Scenit* s);
    static void Report(Behaviour& b, const char* what);
};


template <class H, class F>
bool PointerEvents::Execute(Scenit* target, F&& call) {
    if (!target) return false;
    bool any = false;
    for (Behaviour* b : Behaviours(target)) {
        auto* h = BehaviourCast<H>(b);
        if (!h || !b->isActiveAndEnabled()) continue;
        any = true;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Report(*b, e.what());
        } catch (...) {
            Report(*b, "an unknown exception");
        }
    }
    return any;
}

template <class H>
Scenit* PointerEvents::GetEventHandler(Scenit* target) {
    for (Scenit* s = target; s; s = s->parent())
        for (auto& owned : s->behaviours())
            if (Behaviour* b = owned.get(); !b->destroyPending())
            if (BehaviourCast<H>(b) && b->isActiveAndEnabled()) return s;
    return nullptr;
}

template <class H, class F>
Scenit* PointerEvents::ExecuteHierarchy(Scenit* target, F&& call) {
    Scenit* handler = GetEventHandler<H>(target);
    if (handler) Execute<H>(handler, call);
    return handler;
}

}  // namespace Hostrun
