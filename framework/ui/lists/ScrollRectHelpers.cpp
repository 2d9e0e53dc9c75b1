/*
 * Connects scroll views to their helpers through the scene's callbacks. The snapping component
 * keeps its settings and the drag's start point, and leaves the arithmetic and the running tween
 * to its ScrollSnap. Beginning a drag stops that tween, and ending one starts a new snap from
 * where the view then stands. The other two components work alone, one every frame and one on its
 * first run.
 */
#include "framework/ui/lists/ScrollRectHelpers.h"

#include "framework/ui/lists/LoopScrollRect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

using Hostrun::ScrollView;
using Hostrun::Vec2;

namespace Fields = Hostrun::Fields;

// ScrollRectAutoAdjustPosition -------------------------------------------------

void ScrollRectAutoAdjustPosition::OnCreated() {
    if (!m_ScrollRect) m_ScrollRect = scenit()->GetBehaviour<ScrollView>();
}

void ScrollRectAutoAdjustPosition::EnableAutoAdjust(int count) { m_Snap.SetCount(count); }

void ScrollRectAutoAdjustPosition::Move2Target(float percent) {
    m_Snap.Move2Target(m_ScrollRect.get(), m_Layout, percent);
}

void ScrollRectAutoAdjustPosition::Move2Next() { m_Snap.Move2Step(m_ScrollRect.get(), m_Layout, 1); }
void ScrollRectAutoAdjustPosition::Move2Pre() { m_Snap.Move2Step(m_ScrollRect.get(), m_Layout, -1); }

void ScrollRectAutoAdjustPosition::OnBeginDrag(Hostrun::PointerEventData& data) {
    // A snap still running would pull the view against the drag.
    m_Snap.Stop();
    m_BeginPosition = data.position;
}

void ScrollRectAutoAdjustPosition::OnEndDrag(Hostrun::PointerEventData& data) {
    // The drag biases the snap towards its direction.
    const float along = ScrollSnap::Along(m_ScrollRect.get(), m_Layout);
    // Dragging towards larger y lowers the target. With 5 positions, a view at 0.5 and a drag of
    // 200 pixels that way, it is 0.5 - 0.2 = 0.3, which snaps to 0.25.
    if (m_Layout == Layout::Vertical) Move2Target(along + (m_BeginPosition.y - data.position.y) * 0.001f);
    if (m_Layout == Layout::Horizontal) Move2Target(along + (m_BeginPosition.x - data.position.x) * 0.002f);
}

void ScrollRectAutoAdjustPosition::Read(const nlohmann::json& j) {
    Fields::ReadEnum(j, "layout", m_Layout, {{"Vertical", Layout::Vertical}, {"Horizontal", Layout::Horizontal}});
    int count = m_Snap.count();
    Fields::Read(j, "count", count);
    // Goes through SetCount so that the step is worked out anew with the count.
    m_Snap.SetCount(count);
}

void ScrollRectAutoAdjustPosition::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_ScrollRect, map);
}

// ScrollRectProtect ------------------------------------------------------------

void ScrollRectProtect::OnCreated() {
    if (!m_Rect) m_Rect = scenit()->GetBehaviour<ScrollView>();
}

void ScrollRectProtect::OnFrame() {
    ScrollView* scroll = m_Rect.get();
    if (!scroll) return;
    Vec2 p = scroll->normalizedPosition();
    if (p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) return;
    scroll->SetNormalizedPosition(Vec2{Hostrun::Clamp01(p.x), Hostrun::Clamp01(p.y)});
}

// InitOnStart ------------------------------------------------------------------

void InitOnStart::OnFirstRun() {
    if (auto* loop = scenit()->GetBehaviour<LoopScrollRect>()) loop->RefillCells(0);
}

}  // namespace Ostra
