#pragma once
// Snapping the engine's scroll view to whole cells: one of `count` evenly
// spread normalized positions along a list's axis, reached in 0.25 s by the
// scroll tween on the tween runtime's default clock. What the list views and
// the snapping component share.
//
// What a caller must know: with fewer than two positions there is no step
// (1 / (count - 1) is not finite) and nothing snaps. The scroll view's
// normalized positions run from 0 at the bottom or left to 1 at the top or
// right. Main thread only.
#include "framework/ui/lists/ListLayout.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

class ScrollSnap {
public:
    static constexpr float kSeconds = 0.25f;

    ScrollSnap() = default;
    // A copy takes the count, not the running snap.
    ScrollSnap(const ScrollSnap& other) : m_Count(other.m_Count), m_CellPrecent(other.m_CellPrecent) {}
    ScrollSnap& operator=(const ScrollSnap&) = delete;

    void SetCount(int count);
    int count() const { return m_Count; }
    // The distance between two neighbouring positions, 0 under two.
    float cellPrecent() const { return m_CellPrecent; }
    const Hostrun::Tween& tween() const { return m_AdjustTween; }

    // The scroll view's normalized position along `layout` (0 for another
    // layout value or without a scroll view).
    static float Along(const Hostrun::ScrollView* scroll, Layout layout);
    // Tweens to the position nearest `percent`, held in 0..1, halves to the
    // even one.
    void Move2Target(Hostrun::ScrollView* scroll, Layout layout, float percent);
    // To the position `steps` steps on from where the scroll view is.
    void Move2Step(Hostrun::ScrollView* scroll, Layout layout, int steps);
    // Stops and forgets the running snap.
    void Stop();

private:
    Hostrun::Tween m_AdjustTween;
    int m_Count = 0;
    float m_CellPrecent = 0;
};

}  // namespace Ostra
