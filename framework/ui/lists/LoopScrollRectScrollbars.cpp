// The looping scroll view's positions over the whole list, its scrollbars,
// and the viewport laid out around them.
#include "framework/ui/lists/LoopScrollRect.h"

#include <cmath>

#include "platform/layout/Layout.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Scrollbar;
using Hostrun::Vec2;
using Hostrun::Vec3;

// Normalized positions ---------------------------------------------------------

bool LoopScrollRect::WholeList(int axis, float& itemSize, float& length, float& offset) const {
    // An endless list, whose count is negative, and a list holding no cells have no whole to
    // measure. The outputs then stay unwritten, so callers must check the result.
    if (totalCount <= 0 || itemTypeStart >= itemTypeEnd) return false;
    // The size per item is the average over the held cells, so with uneven cells the length is an
    // estimate. Six cells over 600 units give 100 each, and 100 items give a length of 10000.
    itemSize = m_ContentBounds.size()[axis] / static_cast<float>(itemTypeEnd - itemTypeStart);
    length = itemSize * static_cast<float>(totalCount);
    // This is where item 0 would begin if every item before the held ones had the average size.
    // With the content's top at 50 and 10 items before it, that is 1050 on y.
    offset = axis == 0 ? m_ContentBounds.min.x - itemSize * static_cast<float>(itemTypeStart)
                       : m_ContentBounds.max.y + itemSize * static_cast<float>(itemTypeStart);
    return true;
}

// The result is 0 at the list's start and 1 at its end, and goes outside that range while the list
// is pulled past an end. It reads the stored bounds, so they have to be current; without a whole
// list it answers 0.5.
float LoopScrollRect::NormalizedOnAxis(int axis) const {
    float e, length, offset;
    if (!WholeList(axis, e, length, offset)) return 0.5f;
    if (axis == 0) {
        float view = m_ViewBounds.size().x;
        // A list that fits the view has nothing to scroll, and dividing by length - view would
        // give zero or a negative divisor, so only 0 or 1 comes back.
        if (length <= view) return m_ViewBounds.min.x > offset ? 1.f : 0.f;
        return (m_ViewBounds.min.x - offset) / (length - view);
    }
    float view = m_ViewBounds.size().y;
    if (length <= view) return offset > m_ViewBounds.max.y ? 1.f : 0.f;
    // With item 0 starting 4750 above the view's top, a length of 10000 and a view of 500, this is
    // 4750 / 9500 = 0.5.
    return (offset - m_ViewBounds.max.y) / (length - view);
}

float LoopScrollRect::horizontalNormalizedPosition() {
    UpdateBounds(false);
    return NormalizedOnAxis(0);
}

float LoopScrollRect::verticalNormalizedPosition() {
    UpdateBounds(false);
    return NormalizedOnAxis(1);
}

Vec2 LoopScrollRect::normalizedPosition() {
    UpdateBounds(false);
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

// The axes go one after the other, and the second starts from the bounds the first one left.
void LoopScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void LoopScrollRect::SetHorizontalNormalizedPosition(float value) {
    // UpdateScrollbars stores the value before handing it to the bar, so the bar's event arrives
    // with exactly that number and ends here. Without this the list would be moved by its own
    // report.
    if (value == m_CacheScrollBarValue) return;
    SetNormalizedPosition(value, 0);
}

void LoopScrollRect::SetVerticalNormalizedPosition(float value) {
    if (value == m_CacheScrollBarValue) return;
    SetNormalizedPosition(value, 1);
}

void LoopScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = m_Content.get();
    if (!c || totalCount <= 0 || itemTypeStart >= itemTypeEnd) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds(true);
    float e, length, offset;
    if (!WholeList(axis, e, length, offset)) return;
    Vec3 local = c->scenit()->localPosition();
    float now = axis == 0 ? local.x : local.y;
    // The shift puts the view's edge at value * (length - view) from item 0. From the top of a
    // list 10000 long in a view of 500, the value 0.5 raises the content by 4750.
    float wanted;
    if (axis == 0)
        wanted = now + m_ViewBounds.min.x - (length - m_ViewBounds.size().x) * value - offset;
    else
        wanted = now - (offset - (length - m_ViewBounds.size().y) * value - m_ViewBounds.max.y);
    if (std::fabs(now - wanted) <= 0.01f) return;
    (axis == 0 ? local.x : local.y) = wanted;
    c->scenit()->SetLocalPosition(local);
    // Otherwise leftover speed would carry the list away from the place just asked for.
    m_Velocity[axis] = 0;
    // The jump may leave the held cells far from the view, so the cells and bounds are brought up
    // to date before returning.
    UpdateBounds(true);
}

// The viewport's layout -------------------------------------------------------

void LoopScrollRect::UpdateCachedData() {
    Scenit* self = scenit();
    RectTransform* view = viewRect();
    Scrollbar* h = m_HorizontalScrollbar.get();
    Scrollbar* v = m_VerticalScrollbar.get();
    m_HorizontalScrollbarRect = h ? RectTransform::Of(h->scenit()) : nullptr;
    m_VerticalScrollbarRect = v ? RectTransform::Of(v->scenit()) : nullptr;
    bool viewIsChild = view && view->scenit()->parent() == self;
    // A bar that is not set does not stand in the way of expansion; one with another parent does,
    // because the layout places viewport and bars by anchors within this node.
    bool hIsChild = !h || h->scenit()->parent() == self;
    bool vIsChild = !v || v->scenit()->parent() == self;
    bool allAreChildren = viewIsChild && hIsChild && vIsChild;
    m_HSliderExpand = allAreChildren && m_HorizontalScrollbarRect &&
                      m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand = allAreChildren && m_VerticalScrollbarRect &&
                      m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = m_HorizontalScrollbarRect ? m_HorizontalScrollbarRect->rect().height : 0;
    m_VSliderWidth = m_VerticalScrollbarRect ? m_VerticalScrollbarRect->rect().width : 0;
}

// The margin of 0.01 keeps rounding from switching a bar on when the content just fits.
bool LoopScrollRect::hScrollingNeeded() const { return m_ContentBounds.size().x > m_ViewBounds.size().x + 0.01f; }
bool LoopScrollRect::vScrollingNeeded() const { return m_ContentBounds.size().y > m_ViewBounds.size().y + 0.01f; }

void LoopScrollRect::SetLayoutHorizontal() {
    RectTransform* view = viewRect();
    RectTransform* c = m_Content.get();
    if (!view) return;
    auto rebuild = [&] {
        if (c) Hostrun::Layout::Rebuild(*c);
        m_ViewBounds = ViewRectBounds();
        m_ContentBounds = GetBounds();
    };
    if (m_HSliderExpand || m_VSliderExpand) {
        // Stretched anchors with a zero size delta make the viewport as large as its parent. Need
        // is judged from that full size first, and a negative size delta later takes off the room
        // for a bar.
        view->SetAnchors({0, 0}, {1, 1});
        view->SetSizeDelta({0, 0});
        view->SetAnchoredPosition({0, 0});
        rebuild();
    }
    if (m_VSliderExpand && vScrollingNeeded()) {
        // A bar 20 wide with a spacing of 5 gives a size delta of -25. The narrower view can
        // change the content's layout, so the content is rebuilt before the other bar is judged.
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
        rebuild();
    }
    if (m_HSliderExpand && hScrollingNeeded()) {
        view->SetSizeDelta({view->sizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
        m_ViewBounds = ViewRectBounds();
        m_ContentBounds = GetBounds();
    }
    // The horizontal bar may have made vertical scrolling needed.
    if (m_VSliderExpand && vScrollingNeeded() && view->sizeDelta().x == 0 && view->sizeDelta().y < 0)
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
}

void LoopScrollRect::SetLayoutVertical() {
    // The bars are sized by the bounds as they stand on entry; both bounds are read again
    // afterwards.
    UpdateScrollbarLayout();
    m_ViewBounds = ViewRectBounds();
    m_ContentBounds = GetBounds();
}

void LoopScrollRect::UpdateScrollbarLayout() {
    // The vertical bar's flag governs the horizontal bar, because it is the vertical one that
    // takes the corner when it shows and frees it when it hides.
    if (RectTransform* h = m_HorizontalScrollbarRect.get(); m_VSliderExpand && h) {
        h->SetAnchors({0, h->anchorMin().y}, {1, h->anchorMax().y});
        h->SetAnchoredPosition({0, h->anchoredPosition().y});
        h->SetSizeDelta({vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0, h->sizeDelta().y});
    }
    if (RectTransform* v = m_VerticalScrollbarRect.get(); m_HSliderExpand && v) {
        v->SetAnchors({v->anchorMin().x, 0}, {v->anchorMax().x, 1});
        v->SetAnchoredPosition({v->anchoredPosition().x, 0});
        v->SetSizeDelta({v->sizeDelta().x, hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0});
    }
}

// Scrollbars -------------------------------------------------------------------

void LoopScrollRect::UpdateScrollbars(Vec2 offset) {
    auto update = [&](Scrollbar* bar, int axis) {
        if (!bar) return;
        float contentSize = m_ContentBounds.size()[axis];
        // A full bar is the answer for an empty or endless list. Otherwise the share of the held
        // cells in view is scaled to the whole list: 500 of 600 units with 6 of 100 items held
        // gives 0.05. Pulled 100 past an end, the same bar shrinks to 0.04.
        float size = 1;
        if (contentSize > 0 && totalCount >= 1)
            size = Hostrun::Clamp01((m_ViewBounds.size()[axis] - std::fabs(offset[axis])) / contentSize *
                                    static_cast<float>(itemTypeEnd - itemTypeStart) / static_cast<float>(totalCount));
        bar->SetSize(size);
        // The bar's own event brings the value back; the cache stops it there.
        m_CacheScrollBarValue = Hostrun::Clamp01(NormalizedOnAxis(axis));
        bar->SetValue(m_CacheScrollBarValue);
    };
    // Both bars share one cached value. That works because each bar is given its value right after
    // the cache is written for it.
    update(m_HorizontalScrollbar.get(), 0);
    update(m_VerticalScrollbar.get(), 1);
}

void LoopScrollRect::UpdateScrollbarVisibility() {
    auto show = [](Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        // A permanent bar is left as it is, even when there is nothing to scroll.
        if (!bar || visibility == ScrollbarVisibility::Permanent) return;
        if (bar->scenit()->activeSelf() != needed) bar->scenit()->SetActive(needed);
    };
    show(m_HorizontalScrollbar.get(), m_HorizontalScrollbarVisibility, hScrollingNeeded());
    show(m_VerticalScrollbar.get(), m_VerticalScrollbarVisibility, vScrollingNeeded());
}

void LoopScrollRect::Listen(bool on) {
    using Hostrun::Guarded;
    if (Scrollbar* h = m_HorizontalScrollbar.get()) {
        // The old registration goes first, so listening twice in a row does not make one change of
        // the bar arrive twice.
        if (m_HToken) h->onValueChanged.Remove(m_HToken);
        m_HToken = on ? h->onValueChanged.Add(Guarded(this, &LoopScrollRect::SetHorizontalNormalizedPosition)) : 0;
    }
    if (Scrollbar* v = m_VerticalScrollbar.get()) {
        if (m_VToken) v->onValueChanged.Remove(m_VToken);
        m_VToken = on ? v->onValueChanged.Add(Guarded(this, &LoopScrollRect::SetVerticalNormalizedPosition)) : 0;
    }
}

void LoopScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // This has to run while the old bar is still held; after the assignment its registration could
    // no longer be reached. Listen covers both bars, so the other one is let go and taken up again
    // as well.
    Listen(false);
    m_HorizontalScrollbar = bar;
    if (isActiveAndEnabled()) Listen(true);
    SetDirtyCaching();
}

void LoopScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    Listen(false);
    m_VerticalScrollbar = bar;
    if (isActiveAndEnabled()) Listen(true);
    SetDirtyCaching();
}

void LoopScrollRect::SetViewport(RectTransform* r) {
    m_Viewport = r;
    SetDirtyCaching();
}

void LoopScrollRect::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
    m_HorizontalScrollbarVisibility = v;
    // The expand flags in UpdateCachedData depend on the visibility, so the cached data has to be
    // renewed too.
    SetDirtyCaching();
}

void LoopScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
    m_VerticalScrollbarVisibility = v;
    SetDirtyCaching();
}

void LoopScrollRect::SetHorizontalScrollbarSpacing(float s) {
    m_HorizontalScrollbarSpacing = s;
    // The spacing is read directly during layout and is not part of what UpdateCachedData stores,
    // so a plain SetDirty is enough.
    SetDirty();
}

void LoopScrollRect::SetVerticalScrollbarSpacing(float s) {
    m_VerticalScrollbarSpacing = s;
    SetDirty();
}

}  // namespace Ostra
