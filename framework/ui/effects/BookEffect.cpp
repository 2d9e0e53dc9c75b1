/*
 * Bends a book page from right to left after the pointer. On each frame of a drag the follow point
 * f moves toward the pointer, the page corner c is derived from it within the reach of the paper,
 * and the fold between c and the book's corner places the clipping plane and the page. The points
 * and radii used for this come from Measure, so it must run before a flip and again when the
 * book's size or the canvas scale changes.
 */
#include "framework/ui/effects/BookEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Ostra {

using Hostrun::Vec3;

namespace {
constexpr float kRad2Deg = 180.f / std::numbers::pi_v<float>;
float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
float AngleFrom(Vec3 from, Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x); }
}  // namespace

Vec3 BookEffect::transformPoint(Vec3 global) const {
    const Hostrun::RectTransform* book = BookPanel.get();
    // Without a book the point passes through unconverted, apart from its z.
    Vec3 local = book ? book->scenit()->InverseTransformPoint(global) : global;
    local.z = 0;
    return local;
}

void BookEffect::Measure() {
    Hostrun::RectTransform* book = BookPanel.get();
    if (!book) return;
    const Hostrun::Canvas* c0 = canvas.get();
    const float scale = c0 ? c0->scaleFactor() : 1.f;
    const Hostrun::Rect r = book->rect();
    // Half the book, less half a pixel. An 801 by 600 book at the origin with scale 1 gives width
    // 400, so sb is (0, -300), ebr (400, -300), radius1 400 and radius2 about 721, the page's
    // diagonal.
    const float width = (r.width * scale - 1) / 2;
    const float height = r.height * scale;
    const Vec3 p = book->scenit()->position();
    sb = transformPoint(p + Vec3{0, -height / 2, 0});
    ebr = transformPoint(p + Vec3{width, -height / 2, 0});
    ebl = transformPoint(p + Vec3{-width, -height / 2, 0});
    st = transformPoint(p + Vec3{0, height / 2, 0});
    radius1 = Distance2D(sb, ebr);
    // Divided by the scale because the radii are compared with distances in the book's local
    // units.
    radius2 = std::sqrt((width / scale) * (width / scale) + (height / scale) * (height / scale));
    if (Hostrun::Image* clip = ClippingPlane.get())
        if (Hostrun::RectTransform* rt = clip->rectTransform())
            rt->SetSizeDelta({2 * width / scale, 2 * width / scale + height / scale});
}

void BookEffect::OnFrame() {
    if (pageDragging && interactable) UpdateBook();
}

void BookEffect::UpdateBook() {
    Hostrun::World* world = Hostrun::World::Current();
    if (!world) return;
    const Hostrun::Vec2 pointer = world->input().pointerPosition();
    const Vec3 target = transformPoint({pointer.x, pointer.y, 0});
    // The step is a share of the remaining gap: a frame of 0.02 s covers a fifth of it. The cap
    // keeps frames longer than 0.1 s from overshooting the pointer.
    const float k = std::min(1.f, world->deltaTime() * 10);
    f = f + (target - f) * k;
    if (mode == FlipMode::RightToLeft) UpdateBookRTLToPoint(f);
}

void BookEffect::UpdateBookRTLToPoint(Vec3 followLocation) {
    Hostrun::RectTransform* book = BookPanel.get();
    Hostrun::Image* clip = ClippingPlane.get();
    Hostrun::Image* right = Right.get();
    if (!book || !clip || !right) return;
    mode = FlipMode::RightToLeft;
    f = followLocation;
    right->scenit()->SetParent(clip->scenit(), true);
    c = Calc_C_Position(followLocation);
    Vec3 t1;
    float angle = Calc_T0_T1_Angle(c, ebr, t1);
    // Turns the fold's direction round while keeping its line: 63 degrees becomes -117.
    if (angle >= -90) angle -= 180;
    if (Hostrun::RectTransform* rt = clip->rectTransform()) rt->SetPivot({1, 0.35f});
    clip->scenit()->SetRotation(Hostrun::Quat::Euler({0, 0, angle + 90}));
    clip->scenit()->SetPosition(book->scenit()->TransformPoint(t1));
    // The page is a child of the clipping plane, so it is placed after it; the other way round,
    // moving the plane would carry the page off its place.
    right->scenit()->SetPosition(book->scenit()->TransformPoint(c));
    right->scenit()->SetRotation(Hostrun::Quat::Euler({0, 0, AngleFrom(c, t1) * kRad2Deg}));
}

Vec3 BookEffect::Calc_C_Position(Vec3 followLocation) {
    f = followLocation;
    Vec3 corner = f;
    // The paper cannot stretch: the corner stays within radius1 of the spine's bottom, then within
    // radius2 of its top. With the book measured above, a pointer at (500, -300) gives the corner
    // (400, -300).
    if (Distance2D(f, sb) >= radius1) {
        const float a1 = AngleFrom(sb, f);
        corner = sb + Vec3{std::cos(a1), std::sin(a1), 0} * radius1;
    }
    if (Distance2D(corner, st) > radius2) {
        const float a2 = AngleFrom(st, corner);
        corner = st + Vec3{std::cos(a2), std::sin(a2), 0} * radius2;
    }
    return corner;
}

float BookEffect::Calc_T0_T1_Angle(Vec3 corner, Vec3 bookCorner, Vec3& t1) const {
    // The fold is the perpendicular through the midpoint of the two corners, and t1 is where it
    // meets the bottom edge. For corner (200, -200) and book corner (400, -300), t0 is (300,
    // -250), the tangent is -0.5 and x is 300 - 25 = 275.
    const Vec3 t0 = (corner + bookCorner) * 0.5f;
    const float a = AngleFrom(t0, bookCorner);
    float x = t0.x - (bookCorner.y - t0.y) * std::tan(a);
    x = normalizeT1X(x, bookCorner, sb);
    t1 = {x, sb.y, 0};
    return AngleFrom(t0, t1) * kRad2Deg;
}

float BookEffect::normalizeT1X(float t1, Vec3 corner, Vec3 spineBottom) const {
    const float s = spineBottom.x;
    // The fold may not cross the spine. With the spine at 0 and the corner at 400, a t1 of -30
    // becomes 0 and 275 stays.
    if ((t1 > s && s > corner.x) || (t1 < s && s < corner.x)) return s;
    return t1;
}

void BookEffect::OnCreated() {
    Hostrun::Fields::ResolveInto(canvas, scenit(), m_CanvasPath);
    Hostrun::Fields::ResolveInto(BookPanel, scenit(), m_BookPath);
    Hostrun::Fields::ResolveInto(ClippingPlane, scenit(), m_ClipPath);
    Hostrun::Fields::ResolveInto(Right, scenit(), m_RightPath);
}

void BookEffect::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "canvas", m_CanvasPath);
    Hostrun::Fields::Read(j, "bookPanel", m_BookPath);
    Hostrun::Fields::Read(j, "clippingPlane", m_ClipPath);
    Hostrun::Fields::Read(j, "right", m_RightPath);
    Hostrun::Fields::Read(j, "interactable", interactable);
}

void BookEffect::RemapReferences(const Hostrun::CloneMap& map) {
    // A cloned book must move its own parts, so the handles are redirected from the source's
    // objects.
    Hostrun::RemapHandle(canvas, map);
    Hostrun::RemapHandle(BookPanel, map);
    Hostrun::RemapHandle(ClippingPlane, map);
    Hostrun::RemapHandle(Right, map);
}

}  // namespace Ostra
