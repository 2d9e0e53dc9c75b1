/*
 * Measures a UI rectangle from its parent's rectangle when asked, caches it, and carries changes
 * down the tree. Field setters go through Change, which holds the anchored position; Changed then
 * compares old and new rectangles, has ParentChanged re-place each child, and last tells the
 * listeners beside it. The cache is not tied to the fields, so code that writes one must clear
 * rectValid_. The screen helpers at the end meet a pointer's ray with the rectangle's plane and
 * work on from that point.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/layout/Layout.h"
#include "platform/render/Camera.h"
#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

RectTransform::RectTransform(const RectTransform& other)
    : Behaviour(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      originalParent_(other.scenit() ? other.scenit()->parent() : nullptr),
      originalAnchored_(other.anchoredPosition()) {}

RectTransform* RectTransform::Of(const Scenit* scenit) { return scenit ? FindBehaviour<RectTransform>(*scenit) : nullptr; }

Rect RectTransform::ParentRect() const {
    const Scenit* s = scenit();
    if (!s || !s->parent()) return {};
    // Asked for all the time while layouts run: the parent's rect transform
    // is kept while the parent is the same and it lives.
    if (parentSeen_ != s->parent() || !parentRect_ || parentRect_->destroyPending()) {
        parentSeen_ = s->parent();
        parentRect_ = Of(parentSeen_);
        // What was measured against another rectangle above is not current.
        rectValid_ = false;
    }
    const RectTransform* parent = parentRect_.get();
    return parent ? parent->rect() : Rect{};
}

// The cached rectangle counts only while the parent is the one last seen and its rect transform
// lives. Under a parent without one, each call looks again, so one added later is noticed.
Rect RectTransform::rect() const {
    const Scenit* s = scenit();
    if (!s) return RectIn({});
    const Scenit* p = s->parent();
    bool parentSame = p == parentSeen_ && (!p || (parentRect_ && !parentRect_->destroyPending()));
    if (rectValid_ && parentSame) return rect_;
    rect_ = RectIn(ParentRect());
    // Set only after ParentRect has run, since that call may clear rectValid_.
    rectValid_ = measured_ = true;
    return rect_;
}

// The point in the parent's space that the anchored position is measured from: the pivot's
// fraction of the way between the anchors. In a 200 x 100 parent centred on its origin, both
// anchors at (1, 0) give (100, -50).
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    Vec2 anchor = anchorMin_ + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.position() + Vec2::Scale(parent.size(), anchor);
}

// A 200 x 100 parent with anchors 0..1 and a size delta of (-40, -60) gives 160 x 40, which a
// centred pivot puts at (-80, -20).
Rect RectTransform::RectIn(const Rect& parent) const {
    Vec2 size = Vec2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
    const Scenit* s = scenit();
    if (!s) return {};
    Vec3 p = s->localPosition();
    return Vec2{p.x, p.y} - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Scenit* s = scenit();
    if (!s) return;
    Vec2 p = AnchorReference(ParentRect()) + v;
    s->SetLocalPosition({p.x, p.y, s->localPosition().z});
}

// The rectangle and anchored position must be read before the fields change. Setting the same
// anchored position afterwards uses the new anchors and so moves the scenit: with anchors going
// from the middle to the right edge of a centred parent 200 wide, local x goes from 0 to 100.
template <class F>
void RectTransform::Change(F&& change) {
    Rect before = rect();
    Vec2 anchored = anchoredPosition();
    change();
    rectValid_ = false;
    SetAnchoredPosition(anchored);
    Changed(before);
}

// An equal rectangle ends the descent here. Children get the old rectangle because their local
// positions were set against it, and they are re-placed before listeners run.
void RectTransform::Changed(const Rect& before) {
    Rect now = rect();
    if (now == before || !scenit()) return;
    Scenit* s = scenit();
    for (size_t i = 0; i < s->childCount(); ++i)
        if (RectTransform* r = Of(s->child(i))) r->ParentChanged(before);
    // By index: a listener may add behaviours.
    for (size_t i = 0; i < s->behaviours().size(); ++i) {
        Behaviour* b = s->behaviours()[i].get();
        if (b->destroyPending()) continue;
        if (auto* l = BehaviourCast<IRectChangeListener>(b)) l->OnRectChanged();
    }
}

// The parent already reports its new rectangle, so the anchored position has to be worked out from
// the old one. Pinned to the right edge at local x 95, a child of a parent 200 wide has 95 - 100 =
// -5; at width 300 it goes to 150 - 5 = 145.
void RectTransform::ParentChanged(const Rect& oldParent) {
    Scenit* s = scenit();
    Vec3 p = s->localPosition();
    Vec2 anchored = Vec2{p.x, p.y} - AnchorReference(oldParent);
    Rect before = RectIn(oldParent);
    rectValid_ = false;
    SetAnchoredPosition(anchored);
    Changed(before);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Change([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    Change([&] { sizeDelta_ = v; });
}

// Moves the lower-left corner and leaves the upper-right one where it is. With pivot 0.5, size 100
// and position 0, going from -50 to -40 is a shift of 10: size 90, position 5, and the far side
// stays at 5 + 45 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 shift = v - offsetMin();
    Vec2 anchored = anchoredPosition() + Vec2::Scale(shift, Vec2{1, 1} - pivot_);
    SetSizeDelta(sizeDelta_ - shift);
    SetAnchoredPosition(anchored);
}

// The opposite corner's case: the size grows by the shift and the position takes the pivot's
// share, so a pivot of 0 leaves it unmoved.
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 shift = v - offsetMax();
    Vec2 anchored = anchoredPosition() + Vec2::Scale(shift, pivot_);
    SetSizeDelta(sizeDelta_ + shift);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 d = sizeDelta_;
    // The span between the anchors is taken off first: 50 wide in a parent of 200 with anchors
    // 0..1 needs a delta of -150.
    d[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

std::array<Vec3, 4> RectTransform::LocalCorners() const {
    Rect r = rect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.y, 0}};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    std::array<Vec3, 4> c = LocalCorners();
    if (const Scenit* s = scenit())
        for (Vec3& p : c) p = s->TransformPoint(p);
    return c;
}

void RectTransform::OnEnabled() { Layout::MarkForRebuild(this); }
void RectTransform::OnDisabled() { Layout::MarkForRebuild(this); }

// Unlike ParentChanged, this leaves the scenit's own local position alone and re-places only what
// lies below.
void RectTransform::OnParentChanged() {
    // Nothing below was placed against a rectangle never measured.
    if (!measured_) return;
    Rect before = rect_;
    rectValid_ = false;
    Changed(before);
}

void RectTransform::RemapReferences(const CloneMap& map) {
    // The copied local position was measured in the original's parent, whose
    // copy may measure otherwise (the top of the copy keeps its local
    // placement, as every copy does).
    if (originalAnchored_ && map.contains(originalParent_)) SetAnchoredPosition(*originalAnchored_);
    // Cleared on both paths, so the values serve one copy only and the original's parent is not
    // held on to.
    originalAnchored_.reset();
    originalParent_ = nullptr;
}

void RectTransform::Read(const nlohmann::json& j) {
    Vec2 min = anchorMin_, max = anchorMax_, pivot = pivot_, size = sizeDelta_, pos = anchoredPosition();
    Fields::Read(j, "anchorMin", min);
    Fields::Read(j, "anchorMax", max);
    Fields::Read(j, "pivot", pivot);
    Fields::Read(j, "sizeDelta", size);
    Fields::Read(j, "anchoredPosition", pos);
    SetAnchors(min, max);
    SetPivot(pivot);
    SetSizeDelta(size);
    SetAnchoredPosition(pos);
    // Offsets are applied last, on top of the size and position just set, so where they differ
    // from these the offsets win.
    Vec2 offset = offsetMin();
    Fields::Read(j, "offsetMin", offset);
    SetOffsetMin(offset);
    offset = offsetMax();
    Fields::Read(j, "offsetMax", offset);
    SetOffsetMax(offset);
}

// -----------------------------------------------------------------------------

bool RectUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera,
                                                     Vec3& world) {
    const Scenit* s = rect.scenit();
    if (!s) return false;
    Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, 0}, {0, 0, 1}};
    Vec3 normal = s->rotation() * Vec3{0, 0, 1};
    float along = Vec3::Dot(ray.direction, normal);
    // A rectangle seen edge on has no single meeting point, and the division below would blow up.
    if (std::fabs(along) < 1e-6f) return false;
    float t = Vec3::Dot(s->position() - ray.origin, normal) / along;
    // Over the screen the ray is a line through the point; from a camera it
    // starts at the near plane.
    if (camera && t < 0) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera,
                                                     Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    Vec3 p = rect.scenit()->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
    Vec2 local;
    // The order matters: `local` is filled in only when the plane was hit. Testing in the
    // rectangle's own space accounts for turned and scaled scenits.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

Vec2 RectUtility::WorldToScreenPoint(const Camera* camera, Vec3 world) {
    if (!camera) return {world.x, world.y};
    Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace Hostrun
