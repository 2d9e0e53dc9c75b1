/*
 * Turns a wanted position into one of the evenly spread ones and tweens the scroll view there.
 * SetCount must come first, because nothing moves until it has given at least two positions. A
 * step move goes through the same rounding, and the latest tween is kept so that Stop can end it.
 */
#include "framework/ui/lists/ScrollSnap.h"

#include "framework/ui/tween/GlissaExtend.h"
#include "platform/math/Math.h"
#include "platform/text/Text.h"

namespace Ostra {

using Hostrun::ScrollView;

void ScrollSnap::SetCount(int count) {
    m_Count = count;
    m_CellPrecent = count >= 2 ? 1.f / static_cast<float>(count - 1) : 0;
}

float ScrollSnap::Along(const ScrollView* scroll, Layout layout) {
    if (!scroll) return 0;
    if (layout == Layout::Vertical) return scroll->verticalNormalizedPosition();
    if (layout == Layout::Horizontal) return scroll->horizontalNormalizedPosition();
    return 0;
}

void ScrollSnap::Move2Target(ScrollView* scroll, Layout layout, float percent) {
    if (!scroll || m_Count < 2) return;
    // With 5 positions, 0.3 gives 1.2, so k is 1 and the target 0.25. Clamping first keeps a step
    // beyond either end on the end position.
    const float k = Hostrun::Text::RoundHalfEven(Hostrun::Clamp01(percent) * static_cast<float>(m_Count - 1));
    const float target = m_CellPrecent * k;
    if (layout == Layout::Vertical) m_AdjustTween = GlissaExtend::DoScrollVertical(scroll, target, kSeconds);
    if (layout == Layout::Horizontal) m_AdjustTween = GlissaExtend::DoScrollHorizontal(scroll, target, kSeconds);
}

void ScrollSnap::Move2Step(ScrollView* scroll, Layout layout, int steps) {
    Move2Target(scroll, layout, Along(scroll, layout) + m_CellPrecent * static_cast<float>(steps));
}

void ScrollSnap::Stop() {
    m_AdjustTween.Kill();
    m_AdjustTween = {};
}

}  // namespace Ostra
