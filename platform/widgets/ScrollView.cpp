/*
 * Moves a content rectangle behind a viewport by drag, wheel, scrollbar or code, and lets it coast
 * or spring back afterwards. Input handlers change the content's anchored position at once;
 * OnAfterFrame then applies inertia and elasticity, and tells scrollbars and listeners if anything
 * changed. Nearly all of it works on view_ and contentBounds_, both in the viewport's local space,
 * so UpdateBounds has to run after a move and before CalculateOffset or NormalizedOnAxis is used.
 */
#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/Slider.h"

namespace Hostrun {

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return RectTransform::Of(scenit());
}

// Maps an overshoot to a shorter one that approaches viewSize but does not reach it, keeping the
// sign. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollView::RubberDelta(float over, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// Takes the box round all the content's corners after bringing them into viewport space, so a
// scaled or rotated content is covered too.
ScrollView::Bounds ScrollView::ContentBounds() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec3 corner : c->WorldCorners()) {
        Vec3 p = v->scenit()->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

void ScrollView::UpdateBounds() {
    RectTransform* v = viewport();
    if (!v) return;
    Rect r = v->rect();
    view_ = {r.min(), r.max()};
    contentBounds_ = ContentBounds();
    RectTransform* c = content_.get();
    if (!c) return;
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vec2 size = contentBounds_.size(), centre = (contentBounds_.min + contentBounds_.max) * 0.5f;
    Vec2 viewSize = view_.size();
    for (int a = 0; a < 2; ++a) {
        float excess = viewSize[a] - size[a];
        if (excess > 0) {
            // With a view from 0 to 100, content from 40 to 100 and pivot 1, the excess is 40 and
            // the centre moves from 70 to 50. The bounds become 0 to 100, so content resting at
            // its pivot's edge needs no correction.
            centre[a] -= excess * (c->pivot()[a] - 0.5f);
            size[a] = viewSize[a];
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the move that brings the content back to the view's edges if it were first moved by
// delta. With a view from 0 to 100 and content from 10 to 210, x is -10. The left and top edges
// are tested first, so they win when both sides have a gap.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = contentBounds_.min + delta, hi = contentBounds_.max + delta;
    if (horizontal) {
        if (lo.x > view_.min.x)
            offset.x = view_.min.x - lo.x;
        else if (hi.x < view_.max.x)
            offset.x = view_.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < view_.max.y)
            offset.y = view_.max.y - hi.y;
        else if (lo.y > view_.min.y)
            offset.y = view_.min.y - lo.y;
    }
    return offset;
}

// Anchored positions count in the parent's space, while pointer moves are measured in the
// viewport's. Converting two points and subtracting them cancels the translation and keeps scale
// and rotation.
Vec2 ScrollView::ViewDeltaToContent(Vec2 delta) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    const Scenit* parent = c ? c->scenit()->parent() : nullptr;
    if (!parent || !v) return delta;
    Vec3 a = parent->InverseTransformPoint(v->scenit()->TransformPoint({0, 0, 0}));
    Vec3 b = parent->InverseTransformPoint(v->scenit()->TransformPoint({delta.x, delta.y, 0}));
    return {b.x - a.x, b.y - a.y};
}

void ScrollView::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    // Moves shorter than about 0.00001 units are dropped, which spares the transform and the
    // bounds an update.
    if ((position - now).SqrMagnitude() < 1e-10f) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollView::NormalizedOnAxis(int axis) const {
    float contentSize = contentBounds_.size()[axis], viewSize = view_.size()[axis];
    float hidden = contentSize - viewSize;
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    if (hidden <= 0) return view_.min[axis] > contentBounds_.min[axis] + 0.001f ? 1.f : 0.f;
    // 0 means the lower or left edges meet, 1 the upper or right ones. A view from 0 to 100 over
    // content from -50 to 150 hides 100 and gives 0.5.
    return (view_.min[axis] - contentBounds_.min[axis]) / hidden;
}

float ScrollView::horizontalNormalizedPosition() const {
    // The cached bounds may be older than the last change to the transforms, so they are refreshed
    // even in this const getter.
    const_cast<ScrollView*>(this)->UpdateBounds();
    return NormalizedOnAxis(0);
}

float ScrollView::verticalNormalizedPosition() const {
    const_cast<ScrollView*>(this)->UpdateBounds();
    return NormalizedOnAxis(1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - view_.size()[axis];
    // The inverse of NormalizedOnAxis: for 0.25, a view from 0 to 100 and content 300 long, 200
    // are hidden and the content's lower edge belongs at -50. The value is not clamped here.
    float wantedMin = view_.min[axis] - value * hidden;
    float move = wantedMin - contentBounds_.min[axis];
    if (std::fabs(move) <= 0.01f) return;
    Vec2 step;
    step[axis] = move;
    c->SetAnchoredPosition(c->anchoredPosition() + ViewDeltaToContent(step));
    // Without this, leftover inertia would carry the content away from the position just set.
    velocity_[axis] = 0;
    UpdateBounds();
}

// Pressing stops a coasting content at once, before it is known whether a drag will follow.
void ScrollView::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left) velocity_ = {};
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = viewport();
    if (data.button != PointerButton::Left || !isActiveAndEnabled() || !content_ || !v) return;
    UpdateBounds();
    pointerStart_ = {};
    RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(), pointerStart_);
    // Each drag event is measured from these two starting points instead of adding up small steps,
    // so rounding and edge corrections do not accumulate.
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& data) {
    RectTransform* v = viewport();
    if (!dragging_ || data.button != PointerButton::Left || !isActiveAndEnabled() || !content_ || !v) return;
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(), local)) return;
    UpdateBounds();
    Vec2 position = contentStart_ + ViewDeltaToContent(local - pointerStart_);
    // The offset in view space, from where the content would be.
    Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 pull;
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) pull[a] = RubberDelta(offset[a], view_.size()[a]);
        // The full offset has put the content back at the edge; subtracting the damped part lets
        // it overshoot a little. Dragged 100 past the edge of a view of 200, it shows about 43
        // past it.
        position -= pull;
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollView::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vec2 delta = data.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // A view that scrolls along one axis takes the larger of the two wheel components, so a
        // sideways wheel also moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected here; an Elastic content may overshoot and is pulled back in
    // OnAfterFrame.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollView::OnAfterFrame() {
    RectTransform* c = content_.get();
    World* w = World::Current();
    if (!c || !w) return;
    const float dt = w->realDeltaTime();
    UpdateBounds();
    Vec2 offset = CalculateOffset({});
    // During a drag the pointer decides the position, so springing and coasting wait until it
    // ends.
    if (!dragging_ && dt > 0 && (offset.SqrMagnitude() > 0 || velocity_.SqrMagnitude() > 0)) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, -1, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // The power makes the decay depend on elapsed time, not on the number of frames:
                // at a rate of 0.25, half a second halves the speed, in one step or in many.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = (c->anchoredPosition() - prevPosition_) / dt;
        // Follows the content's speed while it is dragged, so that it coasts on after release. The
        // blend, 0.16 at a dt of 0.016, smooths out uneven pointer moves.
        velocity_ = Lerp(velocity_, now, dt * 10);
    }
    // Scrollbars and listeners hear of a frame in which view, content or position differ from
    // those last reported; hasPrev_ makes the first frame count as a change.
    if (!hasPrev_ || view_ != prevView_ || contentBounds_ != prevContent_ || c->anchoredPosition() != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged(Vec2{NormalizedOnAxis(0), NormalizedOnAxis(1)});
        prevView_ = view_;
        prevContent_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
}

void ScrollView::UpdateScrollbars(Vec2 offset) {
    auto update = [&](Scrollbar* bar, int axis) {
        if (!bar) return;
        float contentSize = contentBounds_.size()[axis];
        // The handle shows the visible share and shrinks on overshoot: a view of 100 over content
        // of 400 gives 0.25, and 0.125 when 50 past the edge.
        bar->SetSize(contentSize > 0 ? Clamp01((view_.size()[axis] - std::fabs(offset[axis])) / contentSize) : 1);
        // A notifying setter would come back through Listen's callback into SetNormalizedPosition,
        // which can move the content and stop its velocity.
        bar->SetValueWithoutNotify(NormalizedOnAxis(axis));
    };
    update(hBar_.get(), 0);
    update(vBar_.get(), 1);
}

// Removes an existing subscription before adding one, so repeated calls with true leave one per
// bar. A token of 0 stands for no subscription.
void ScrollView::Listen(bool on) {
    if (Scrollbar* h = hBar_.get()) {
        if (hToken_.value) h->onValueChanged.Remove(hToken_.value);
        hToken_.value = on ? h->onValueChanged.Add(Guarded(this, [](ScrollView& s, float v) { s.SetNormalizedPosition(v, 0); }))
                           : 0;
    }
    if (Scrollbar* v = vBar_.get()) {
        if (vToken_.value) v->onValueChanged.Remove(vToken_.value);
        vToken_.value = on ? v->onValueChanged.Add(Guarded(this, [](ScrollView& s, float v) { s.SetNormalizedPosition(v, 1); }))
                           : 0;
    }
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar) {
    // Has to come before the handle changes, because the token belongs to the old bar's signal.
    Listen(false);
    hBar_ = bar;
    if (isActiveAndEnabled()) Listen(true);
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar) {
    Listen(false);
    vBar_ = bar;
    if (isActiveAndEnabled()) Listen(true);
}

// Read stores mere paths; here they are resolved, starting from this view's own scenit, into the
// handles the other methods use.
void ScrollView::OnCreated() {
    Fields::ResolveInto(content_, scenit(), contentPath_);
    Fields::ResolveInto(viewport_, scenit(), viewportPath_);
    Fields::ResolveInto(hBar_, scenit(), hBarPath_);
    Fields::ResolveInto(vBar_, scenit(), vBarPath_);
}

void ScrollView::OnEnabled() { Listen(true); }

void ScrollView::OnDisabled() {
    Listen(false);
    // Clearing motion and drag keeps a view that is enabled again from coasting on or following a
    // drag begun earlier.
    velocity_ = {};
    dragging_ = false;
}

void ScrollView::Read(const nlohmann::json& j) {
    Fields::Read(j, "content", contentPath_);
    Fields::Read(j, "viewport", viewportPath_);
    Fields::Read(j, "horizontalScrollbar", hBarPath_);
    Fields::Read(j, "verticalScrollbar", vBarPath_);
    Fields::Read(j, "horizontal", horizontal);
    Fields::Read(j, "vertical", vertical);
    Fields::ReadEnum(j, "movementType", movementType,
                     {{"Unrestricted", MovementType::Unrestricted},
                      {"Elastic", MovementType::Elastic},
                      {"Clamped", MovementType::Clamped}});
    Fields::Read(j, "elasticity", elasticity);
    Fields::Read(j, "inertia", inertia);
    Fields::Read(j, "decelerationRate", decelerationRate);
    Fields::Read(j, "scrollSensitivity", scrollSensitivity);
}

// A clone's handles go through the map so they can point at the cloned counterparts; a new handle
// member needs a line here too.
void ScrollView::RemapReferences(const CloneMap& map) {
    RemapHandle(content_, map);
    RemapHandle(viewport_, map);
    RemapHandle(hBar_, map);
    RemapHandle(vBar_, map);
}

}  // namespace Hostrun
