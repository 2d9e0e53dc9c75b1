// The looping scroll view's motion: how far the content lies past its ends,
// dragging with the rubber band, the wheel, and each frame's elastic return
// and inertia.
#include "framework/ui/lists/LoopScrollRect.h"

#include <cmath>

#include "platform/scene/World.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

using Hostrun::RectTransform;
using Hostrun::RectUtility;
using Hostrun::Vec2;

// The result is the correction to add to the content, not the overhang itself, so it points back
// towards the view. delta is a move not yet made, which lets MoveContent test a place before going
// there. With the view's top at 0 and the content's top at -100, offset.y is 100.
Vec2 LoopScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vec2 lo = m_ContentBounds.min + delta, hi = m_ContentBounds.max + delta;
    // Along the list's axis the first item lies left or at the top.
    const int axis = m_DirectionSign == 1 ? 0 : m_DirectionSign == -1 ? 1 : -1;
    // Along the list's axis a gap counts only when the held cells reach that end of the list;
    // otherwise it is room for cells still to come. The other axis has no such condition.
    const bool first = HoldsFirst(), last = HoldsLast();
    if (m_Horizontal) {
        if (lo.x > m_ViewBounds.min.x && (axis != 0 || first))
            offset.x = m_ViewBounds.min.x - lo.x;
        else if (hi.x < m_ViewBounds.max.x && (axis != 0 || last))
            offset.x = m_ViewBounds.max.x - hi.x;
    }
    if (m_Vertical) {
        // y grows upwards, so the first item's edge is the maximum here, while on x it is the
        // minimum.
        if (hi.y < m_ViewBounds.max.y && (axis != 1 || first))
            offset.y = m_ViewBounds.max.y - hi.y;
        else if (lo.y > m_ViewBounds.min.y && (axis != 1 || last))
            offset.y = m_ViewBounds.min.y - lo.y;
    }
    return offset;
}

void LoopScrollRect::MoveContent(Vec2 position, Restriction restriction) {
    RectTransform* c = m_Content.get();
    if (!c) return;
    // Rows added or returned shift the content and the drag's start alike, so
    // the place stays the same measured from there.
    const Vec2 fromStart = position - m_ContentStartPosition;
    for (int pass = 0; pass < 2; ++pass) {
        const bool first = HoldsFirst(), last = HoldsLast();
        Vec2 p = m_ContentStartPosition + fromStart;
        if (restriction != Restriction::None) {
            // The offset is taken as if the content already stood at p. Adding it puts the content
            // on the edge, which is where Clamp leaves it.
            const Vec2 offset = CalculateOffset(p - c->anchoredPosition());
            p += offset;
            // An elastic drag gives part of the overhang back: pulled 100 past the top of a view
            // 500 high, the content rests about 49.5 past it.
            if (restriction == Restriction::Drag && m_MovementType == MovementType::Elastic)
                for (int a = 0; a < 2; ++a)
                    if (offset[a] != 0)
                        p[a] -= rubberScale * Hostrun::ScrollView::RubberDelta(offset[a], m_ViewBounds.size()[a]);
        }
        SetContentAnchoredPosition(p);
        // The cells that followed reached an end that those held before did
        // not: once more, against that end.
        if (restriction == Restriction::None || (HoldsFirst() == first && HoldsLast() == last)) return;
    }
}

void LoopScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = m_Content.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!m_Horizontal) position.x = now.x;
    if (!m_Vertical) position.y = now.y;
    // A squared length of 1e-10 is a move of 0.00001 units; below that neither the content nor the
    // bounds are touched.
    if ((position - now).SqrMagnitude() < 1e-10f) return;
    c->SetAnchoredPosition(position);
    // The cells must follow at once, because MoveContent compares the ends held before and after
    // this call.
    UpdateBounds(true);
}

// Pointer and wheel ------------------------------------------------------------

void LoopScrollRect::OnInitializePotentialDrag(Hostrun::PointerEventData& data) {
    if (data.button == Hostrun::PointerButton::Left) m_Velocity = {};
}

void LoopScrollRect::OnBeginDrag(Hostrun::PointerEventData& data) {
    RectTransform* v = viewRect();
    if (data.button != Hostrun::PointerButton::Left || !isActiveAndEnabled() || !m_Content || !v) return;
    // Updating can shift the content, so it comes before the start position is recorded.
    UpdateBounds(true);
    m_PointerStartLocalCursor = {};
    RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(),
                                                    m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void LoopScrollRect::OnDrag(Hostrun::PointerEventData& data) {
    // Set ahead of the checks, so a drag call that is then turned down still counts.
    m_HasCustomDrag = true;
    RectTransform* v = viewRect();
    if (!m_Dragging || data.button != Hostrun::PointerButton::Left || !isActiveAndEnabled() || !m_Content || !v)
        return;
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(), local)) return;
    UpdateBounds(true);
    // Measured from the drag's start, not from the last place, so the rubber band is not applied
    // on top of its own result.
    MoveContent(m_ContentStartPosition + (local - m_PointerStartLocalCursor), Restriction::Drag);
}

void LoopScrollRect::OnEndDrag(Hostrun::PointerEventData& data) {
    if (data.button == Hostrun::PointerButton::Left) m_Dragging = false;
}

void LoopScrollRect::OnScroll(Hostrun::PointerEventData& data) {
    RectTransform* c = m_Content.get();
    if (!isActiveAndEnabled() || !c) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds(true);
    Vec2 delta = data.scrollDelta;
    // The wheel and the content run opposite ways: a scroll of -40 has to raise the content,
    // towards later items.
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal) {
        // A list with one axis follows the stronger wheel axis: after the flip, (30, 10) gives y
        // 30.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    MoveContent(c->anchoredPosition() + delta * m_ScrollSensitivity,
                m_MovementType == MovementType::Clamped ? Restriction::Clamp : Restriction::None);
    UpdateBounds(true);
}

// The frame --------------------------------------------------------------------

void LoopScrollRect::OnAfterFrame() {
    RectTransform* c = m_Content.get();
    Hostrun::World* w = Hostrun::World::Current();
    if (!c || !w) return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds(true);
    const float dt = w->realDeltaTime();
    // Taken before the motion below; UpdateScrollbars later shortens the bars by this same
    // overhang.
    Vec2 offset = CalculateOffset({});
    if (!m_Dragging && dt > 0 && (offset.SqrMagnitude() > 0 || m_Velocity.SqrMagnitude() > 0)) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Past an end the spring takes over from inertia on that axis alone, and the speed it
            // returns carries into the next frame.
            if (m_MovementType == MovementType::Elastic && offset[a] != 0) {
                float speed = m_Velocity[a];
                position[a] = Hostrun::SmoothDamp(position[a], position[a] + offset[a], speed, m_Elasticity, -1, dt);
                m_Velocity[a] = speed;
            } else if (m_Inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 is 135 after one second.
                m_Velocity[a] *= std::pow(m_DecelerationRate, dt);
                if (std::fabs(m_Velocity[a]) < 1) m_Velocity[a] = 0;
                position[a] += m_Velocity[a] * dt;
            } else {
                m_Velocity[a] = 0;
            }
        }
        const bool clamp = m_Velocity.SqrMagnitude() > 0 && m_MovementType == MovementType::Clamped;
        MoveContent(position, clamp ? Restriction::Clamp : Restriction::None);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        // Tracks the finger's speed for the coasting after release. At 60 frames a second each
        // frame counts for a sixth, which smooths out single jumps.
        Vec2 now = (c->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Hostrun::Lerp(m_Velocity, now, dt * 10);
    }
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        c->anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged(Vec2{NormalizedOnAxis(0), NormalizedOnAxis(1)});
        // Stored after the listeners have run, so a change they make here does not raise the event
        // again next frame.
        UpdatePrevData();
    }
}

void LoopScrollRect::UpdatePrevData() {
    if (RectTransform* c = m_Content.get()) m_PrevPosition = c->anchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

}  // namespace Ostra
