/*
 * Turns the frame's touches and mouse state into events on the scenits under each pointer. Routers
 * and raycasters enter a registry of the world when enabled, and ProcessCurrent runs the router
 * enabled last among the active ones. For a pointer with something to tell, ProcessPointer
 * raycasts through the active raycasters, takes the topmost hit and passes it to Press, Drag,
 * Release and the scroll handlers, in that order. What was pressed or dragged stays in the
 * pointer's PointerEventData between frames, held by handles because those scenits may die
 * meanwhile.
 */
#include "platform/pointer/PointerRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasUpdates.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"

namespace Hostrun {

namespace {

// The routers and raycasters of a world, in the order they were enabled.
struct PointerRegistry : WorldService {
    // Disabling removes nothing from these lists, so whoever reads them has to skip dead and
    // inactive entries.
    std::vector<Handle<PointerRouter>> routers;
    std::vector<Handle<GraphicRaycaster>> raycasters;
};

PointerRegistry* Registry() {
    World* w = World::Current();
    return w ? &w->Service<PointerRegistry>() : nullptr;
}

template <class T>
void AddOnce(std::vector<Handle<T>>& list, T* item) {
    Handle<T> h(item);
    // Enabling an item again moves it to the back, which makes a router the current one.
    std::erase_if(list, [&](const Handle<T>& x) { return !x || x == h; });
    list.push_back(std::move(h));
}

const Camera* EventCameraOf(const RaycastResult& r) {
    GraphicRaycaster* g = r.module.get();
    Canvas* c = g ? g->canvas() : nullptr;
    return c ? c->eventCamera() : nullptr;
}

// Topmost first.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    const Camera* ca = EventCameraOf(a);
    const Camera* cb = EventCameraOf(b);
    // A canvas without a camera lies over the screen and beats those seen through one.
    if ((ca == nullptr) != (cb == nullptr)) return ca == nullptr;
    if (ca && cb && ca != cb && ca->depth != cb->depth) return ca->depth > cb->depth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is a count within one raycaster's walk, so it says nothing between two of them.
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    return a.distance < b.distance;
}

}  // namespace

// PointerEvents ---------------------------------------------------------------------

std::vector<Behaviour*> PointerEvents::Behaviours(Scenit* s) {
    std::vector<Behaviour*> out;
    out.reserve(s->behaviours().size());
    for (auto& b : s->behaviours())
        if (!b->destroyPending()) out.push_back(b.get());
    return out;
}

// Called from Execute's catch blocks, so a handler that throws does not keep the event from the
// others.
void PointerEvents::Report(Behaviour& b, const char* what) {
    EngineLog::Write(LogKind::Exception, "Pointer event handler " + std::string(b.TypeName()) + " on \"" +
                                             (b.scenit() ? b.scenit()->Path() : std::string()) + "\" threw: " + what);
}

const Camera* PointerEventData::pressEventCamera() const { return EventCameraOf(pointerPressRaycast); }
const Camera* PointerEventData::enterEventCamera() const { return EventCameraOf(pointerCurrentRaycast); }

// GraphicRaycaster --------------------------------------------------------------------

Canvas* GraphicRaycaster::canvas() const { return scenit() ? FindBehaviour<Canvas>(*scenit()) : nullptr; }

void GraphicRaycaster::OnEnabled() {
    if (PointerRegistry* r = Registry()) AddOnce(r->raycasters, this);
}

namespace {
// The pointer's ray in a scenit's own space, carried down the tree: one step
// per scenit instead of a walk up the chain for every graphic.
struct LocalRay {
    Vec3 origin, direction;
    // Undoes the child's position, rotation and scale, in that order. The direction is not
    // normalised, so the ray's parameter t means the same point in each space: a ray from z = -10
    // with direction 1 becomes, in a child scaled by 2, one from -5 with direction 0.5, and both
    // meet z = 0 at t = 10. Raycast relies on this to get the world position from a local t.
    LocalRay Into(const Scenit& child) const {
        const Quat q = child.localRotation();
        const Vec3 scale = child.localScale();
        Vec3 o = origin - child.localPosition(), d = direction;
        if (q != Quat::Identity()) {
            o = q.Inverse() * o;
            d = q.Inverse() * d;
        }
        if (scale != Vec3{1, 1, 1}) {
            o = Vec3::Divide(o, scale);
            d = Vec3::Divide(d, scale);
        }
        return {o, d};
    }
    // Where it meets the plane z = 0, as the ray's parameter.
    bool Meet(float& t) const {
        // A ray parallel to the plane has no meeting point, and the division below would blow up.
        if (std::fabs(direction.z) < 1e-12f) return false;
        t = -origin.z / direction.z;
        return true;
    }
};
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    const Camera* camera = c->eventCamera();
    // Without a camera the screen position itself is the ray's origin, looking along +z.
    const Ray world = camera ? camera->ScreenPointToRay(data.position) : Ray{{data.position.x, data.position.y, 0}, {0, 0, 1}};
    const Vec3 cameraForward = camera ? camera->scenit()->rotation() * Vec3{0, 0, 1} : Vec3{0, 0, 1};
    const Scenit& root = *scenit();
    const Vec3 o = root.InverseTransformPoint(world.origin);
    // The direction is the difference of two transformed points, which keeps its scaling and so
    // the meaning of t.
    const LocalRay start{o, root.InverseTransformPoint(world.origin + world.direction) - o};
    const int order = c->renderOrder();
    // Earlier raycasters' hits may already be in the list; only those from here on are sorted
    // below.
    const size_t first = results.size();
    int depth = 0;
    // Depth first in drawing order; a canvas below is its own raycaster's.
    auto visit = [&](auto&& self, const Scenit& s, const LocalRay& ray, bool masked) -> void {
        RectTransform* rt = RectTransform::Of(&s);
        float t = 0;
        Vec2 local;
        bool meets = rt && ray.Meet(t);
        if (meets) {
            Vec3 p = ray.origin + ray.direction * t;
            local = {p.x, p.y};
        }
        // Through a camera, a plane behind the ray's origin does not count. Without one, depth
        // along z is no obstacle.
        bool inside = meets && (!camera || t >= 0) && rt->rect().Contains(local);
        // A mask here hides what lies below it outside its rectangle.
        bool childrenMasked = masked;
        for (auto& b : s.behaviours()) {
            // The mask takes effect for the children only; graphics on this scenit are already
            // tested against the same rectangle.
            if (auto* m = BehaviourCast<Mask>(b.get()); m && m->enabled() && !inside) childrenMasked = true;
            auto* g = BehaviourCast<Graphic>(b.get());
            if (!g) continue;
            // Graphics that cannot be hit take a number too, so depth stays the place in the
            // drawing order.
            int d = depth++;
            if (masked || !inside || !g->raycastTarget || !g->isActiveAndEnabled() || b->destroyPending()) continue;
            // Facing away: the ray runs into its back.
            if (ignoreReversedGraphics && ray.direction.z < 0) continue;
            if (!g->Raycast(data.position, camera)) continue;
            RaycastResult hit;
            hit.scenit = const_cast<Scenit*>(&s);
            hit.graphic = g;
            hit.module = const_cast<GraphicRaycaster*>(this);
            hit.worldPosition = world.GetPoint(t);
            // Measured along the camera's forward axis, not along the ray, so points on a plane
            // facing the camera are equally far.
            hit.distance = camera ? Vec3::Dot(hit.worldPosition - camera->scenit()->position(), cameraForward) : 0;
            hit.sortingOrder = order;
            hit.depth = d;
            hit.screenPosition = data.position;
            results.push_back(hit);
        }
        // Children come after their parent's graphics and later siblings after earlier ones, so
        // the larger depth is the one on top.
        for (size_t i = 0; i < s.childCount(); ++i) {
            const Scenit& child = *s.child(i);
            if (!child.activeInHierarchy() || FindBehaviour<Canvas>(child)) continue;
            self(self, child, ray.Into(child), childrenMasked);
        }
    };
    visit(visit, root, start, false);
    std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

void GraphicRaycaster::Read(const nlohmann::json& j) { Fields::Read(j, "ignoreReversedGraphics", ignoreReversedGraphics); }

// PointerRouter -------------------------------------------------------------------------

PointerRouter* PointerRouter::current() {
    PointerRegistry* r = Registry();
    if (!r) return nullptr;
    // Searched from the back: when the newest router is disabled, the one enabled before it takes
    // over.
    for (size_t i = r->routers.size(); i-- > 0;)
        if (PointerRouter* p = r->routers[i].get(); p && p->isActiveAndEnabled()) return p;
    return nullptr;
}

void PointerRouter::ProcessCurrent() {
    if (PointerRouter* p = current()) p->Process();
}

void PointerRouter::OnEnabled() {
    CanvasUpdates::Get();  // whose frame start runs the router
    if (PointerRegistry* r = Registry()) AddOnce(r->routers, this);
}

void PointerRouter::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    PointerRegistry* r = Registry();
    if (!r) return;
    std::erase_if(r->raycasters, [](const Handle<GraphicRaycaster>& h) { return !h; });
    for (size_t i = 0; i < r->raycasters.size(); ++i)
        if (GraphicRaycaster* g = r->raycasters[i].get(); g && g->isActiveAndEnabled()) g->Raycast(data, results);
    // Stable, so hits that Above cannot tell apart keep the order of their raycasters.
    std::stable_sort(results.begin(), results.end(), Above);
}

Scenit* PointerRouter::CurrentHit(int pointerId) const {
    // An idle pointer is not raycast, so this can be the hit of an earlier frame.
    const PointerEventData* d = pointerData(pointerId);
    return d ? d->pointerCurrentRaycast.scenit.get() : nullptr;
}

const PointerEventData* PointerRouter::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void PointerRouter::Process() {
    World* w = World::Current();
    if (!w) return;
    const InputState& in = w->input();
    for (const Touch& t : in.touches()) {
        PointerEventData& d = pointers_[t.fingerId];
        d.pointerId = t.fingerId;
        // A touch that has just begun counts as both pressed and held.
        ProcessPointer(d, t.position, t.phase == TouchPhase::Began, t.phase != TouchPhase::Ended,
                       t.phase == TouchPhase::Ended, {});
    }
    // Fingers that are gone leave nothing behind.
    std::erase_if(pointers_, [&](const auto& p) {
        // The mouse, with id -1, keeps its entry and with it the click count and last press.
        if (p.first < 0) return false;
        for (const Touch& t : in.touches())
            if (t.fingerId == p.first && t.phase != TouchPhase::Ended) return false;
        return true;
    });
    PointerEventData& mouse = pointers_[-1];
    mouse.pointerId = -1;
    ProcessPointer(mouse, in.mousePosition(), in.mouseButtonDown(), in.mouseButton(), in.mouseButtonUp(),
                   in.scrollDelta());
}

void PointerRouter::ProcessPointer(PointerEventData& d, Vec2 position, bool pressed, bool held, bool released,
                                   Vec2 scroll) {
    // Needs the previous frame's position, so it comes before the overwrite.
    d.delta = position - d.position;
    d.position = position;
    d.scrollDelta = scroll;
    d.used = false;
    const bool scrolling = scroll.SqrMagnitude() > 0;
    // Nothing to tell: no raycast.
    if (!pressed && !held && !released && !scrolling && !d.pointerPress && !d.pointerDrag) return;
    RaycastAll(d, hits_);
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    // With this order a press and release that arrive in the same frame still make a click.
    if (pressed) Press(d);
    if (pressed || held) Drag(d);
    if (released) Release(d);
    if (scrolling)
        PointerEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.scenit.get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(d); });
}

void PointerRouter::Press(PointerEventData& d) {
    d.eligibleForClick = true;
    // The pointer may have jumped here, as a new finger does; that jump must not reach a drag that
    // starts in this same frame.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    Scenit* hit = d.pointerCurrentRaycast.scenit.get();
    Scenit* pressed =
        PointerEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no taker for the press, the scenit that would take the click stands in, so Release can
    // match it.
    if (!pressed) pressed = PointerEvents::GetEventHandler<IPointerClickHandler>(hit);
    const double now = World::Current()->realTime();
    // Presses on the same scenit at 1.0 and 1.2 s count 1 and 2; another at 1.6 s is 0.4 s later
    // and starts at 1 again.
    if (pressed && pressed == d.lastPress.get() && now - d.clickTime < 0.3)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Looked up apart from the press, so a button can take the press while something above it
    // takes the drag.
    d.pointerDrag = PointerEvents::GetEventHandler<IDragHandler>(hit);
    // Comes after useDragThreshold was set, so a handler can turn it off before Drag reads it.
    if (Scenit* drag = d.pointerDrag.get())
        PointerEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void PointerRouter::Drag(PointerEventData& d) {
    Scenit* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to spare the root: with a threshold of 10, a move of (6, 7) gives 85
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrMagnitude() < threshold * threshold) return;
        PointerEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // A drag takes the press away from what is not dragged.
    if (Scenit* press = d.pointerPress.get(); press != drag) {
        // The press may be null here, as it is on later frames of the same drag; Execute then does
        // nothing.
        PointerEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // A pointer held still during a drag sends no OnDrag.
    if (d.IsPointerMoving()) PointerEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerRouter::Release(PointerEventData& d) {
    Scenit* press = d.pointerPress.get();
    // Goes to whatever took the press, even if the pointer has since left it; the click below also
    // needs the pointer to be over the same handler now.
    PointerEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Scenit* clickHandler = PointerEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.scenit.get());
    if (press && press == clickHandler && d.eligibleForClick)
        PointerEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // The dragging flag pairs this with OnBeginDrag: a press that never passed the threshold gets
    // neither.
    if (Scenit* drag = d.pointerDrag.get(); drag && d.dragging)
        PointerEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Null when a drag took the press away, so the next press starts a new click count.
    d.lastPress = press;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

void PointerRouter::Read(const nlohmann::json& j) { Fields::Read(j, "pixelDragThreshold", pixelDragThreshold); }

}  // namespace Hostrun
