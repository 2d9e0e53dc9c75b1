/*
 * Works out the geometry of the three recycling lists: how many cells a view needs, which index
 * comes first at the current scroll position, how big the content is and where an index sits in
 * it. The base class IUListView supplies the template view, the view's size and the content's
 * position. Init has to run before the other methods, because they build on the item size, the
 * counts per row or the item view it stores. GetStartIndex and GetItemAnchorPos are two directions
 * of one mapping, so a change to the step between items has to be made in both, and in
 * GetContentSize.
 */
#include "framework/ui/lists/ListViews.h"

#include <climits>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Vec2;

namespace Fields = Hostrun::Fields;

namespace {
// A float cut toward zero (or rounded up) as an int; what is not a number
// or lies beyond an int, as a size over nothing does, counts as 0.
int Whole(double v) {
    // Checked before the cast, because converting a double that does not fit an int is undefined
    // behaviour in C++. A view of 300 over a step of 0 gives infinity and ends here as 0.
    if (!std::isfinite(v) || v >= INT_MAX || v <= INT_MIN) return 0;
    return static_cast<int>(v);
}
int Trunc(float a, float b) { return Whole(std::trunc(static_cast<double>(a) / b)); }
int Ceil(float a, float b) { return Whole(std::ceil(static_cast<double>(a) / b)); }
// Rows of `count` items at `perRow` a row.
int Rows(int count, int perRow) { return perRow > 0 ? (count + perRow - 1) / perRow : 0; }

// The template's size, or nothing without a template view.
Vec2 TemplateSize(IUListItemView* view) { return view ? view->GetItemSize(-1) : Vec2{}; }

void ReadAlignment(const nlohmann::json& j, Alignment& a) {
    Fields::ReadEnum(j, "alignment", a,
                     {{"Left", Alignment::Left},
                      {"Mid", Alignment::Mid},
                      {"Right", Alignment::Right},
                      {"Top", Alignment::Top},
                      {"Bottom", Alignment::Bottom}});
}

// From the middle across the list's axis: x of a vertical list (Left,
// Right), y of a horizontal one (Top, Bottom; y grows upwards).
float AcrossOffset(Layout layout, Alignment a, float room, float item) {
    // Half of the room left over is how far an item can move from the middle before it touches an
    // edge: 400 wide with an item of 100 gives 150, so Left is -150 and Right is 150.
    float edge = (room - item) / 2;
    if (layout == Layout::Vertical) return a == Alignment::Right ? edge : a == Alignment::Left ? -edge : 0;
    // An alignment that belongs to the other axis, such as Left in a horizontal list, falls
    // through to 0 and so to the middle.
    return a == Alignment::Top ? edge : a == Alignment::Bottom ? -edge : 0;
}
}  // namespace

// UGridListView ----------------------------------------------------------------

void UGridListView::Init() {
    IUListView::Init();
    // Without a template view the size is zero, and the counts below then depend on the spacing
    // alone unless m_MaxRow and m_MaxCol set them.
    m_ItemSize = TemplateSize(TemplateView());
    Vec2 view = scrollRectSize();
    // A positive maximum is taken as it is, even if that many do not fit. Otherwise the count is
    // the number of whole steps of item and gap: 300 high with items of 100 and a gap of 10 gives
    // 300 / 110, so 2.
    m_NumPerRow = m_MaxRow > 0 ? m_MaxRow : Trunc(view.x, m_ItemSize.x + spacing.x);
    m_NumPerColumn = m_MaxCol > 0 ? m_MaxCol : Trunc(view.y, m_ItemSize.y + spacing.y);
    if (m_NumPerRow <= 0 || m_NumPerColumn <= 0)
        Hostrun::EngineLog::Write(Hostrun::LogKind::Error, "ScrollRect size is too small to contain even one item");
    lstItems.clear();
}

// The two extra rows or columns stand for the ones cut off at both edges. A view of 350 over rows
// of 100 holds 3 whole rows, but scrolled by 75 it touches 5. The gap is left out of the division,
// so with a positive gap the count is, if anything, higher than needed.
int UGridListView::GetMaxShowItemNum() {
    Vec2 view = scrollRectSize();
    if (layout == Layout::Vertical) return m_NumPerRow * (Trunc(view.y, m_ItemSize.y) + 2);
    if (layout == Layout::Horizontal) return m_NumPerColumn * (Trunc(view.x, m_ItemSize.x) + 2);
    return 0;
}

// The result is the first index of a row or column, so a refresh starts with a full line: scrolled
// by 115 with a step of 110 and 4 per row, it is 4 x 1 = 4. Horizontal content moves towards
// negative x as the list advances, hence the changed sign. An index outside the data, as when the
// content is pulled back beyond its beginning, becomes 0.
int UGridListView::GetStartIndex() {
    Vec2 c = ContentPosition();
    int start = 0;
    if (layout == Layout::Vertical) start = m_NumPerRow * Trunc(c.y, m_ItemSize.y + spacing.y);
    if (layout == Layout::Horizontal) start = m_NumPerColumn * Trunc(-c.x, m_ItemSize.x + spacing.x);
    return start < 0 || start >= lstCount() ? 0 : start;
}

Vec2 UGridListView::GetContentSize() {
    Vec2 view = scrollRectSize();
    if (layout == Layout::Vertical) {
        // Rounded up, so a part-filled last row counts in full: 10 items at 4 a row make 3 rows,
        // with 2 gaps between them. No rows are handled apart, or the height would be minus one
        // gap.
        int r = Rows(lstCount(), m_NumPerRow);
        return {view.x, r == 0 ? 0 : m_ItemSize.y * static_cast<float>(r) + spacing.y * static_cast<float>(r - 1)};
    }
    if (layout == Layout::Horizontal) {
        int c = Rows(lstCount(), m_NumPerColumn);
        return {c == 0 ? 0 : m_ItemSize.x * static_cast<float>(c) + spacing.x * static_cast<float>(c - 1), view.y};
    }
    return view;
}

// Splits the index into column and row by remainder and quotient, with the roles swapped for a
// horizontal grid. Item 5 at 4 per row is column 1, row 1; in content of 400 x 320 with cells of
// 100 and a vertical gap of 10 that gives x = 100 - 150 = -50 and y = 160 - 50 - 110 = 0. The
// checks for a count above 0 also guard the divisions.
Vec2 UGridListView::GetItemAnchorPos(int i) {
    Vec2 size = ContentSize();
    float w = size.x, h = size.y;
    if (layout == Layout::Vertical && m_NumPerRow > 0) {
        int col = i % m_NumPerRow, row = i / m_NumPerRow;
        return {padding.x + (m_ItemSize.x + spacing.x) * static_cast<float>(col) - (w - m_ItemSize.x) / 2,
                padding.y + h / 2 - m_ItemSize.y / 2 - (m_ItemSize.y + spacing.y) * static_cast<float>(row)};
    }
    if (layout == Layout::Horizontal && m_NumPerColumn > 0) {
        int col = i / m_NumPerColumn, row = i % m_NumPerColumn;
        return {padding.x + (m_ItemSize.x + spacing.x) * static_cast<float>(col) + m_ItemSize.x / 2 - w / 2,
                padding.y + h / 2 - m_ItemSize.y / 2 - (m_ItemSize.y + spacing.y) * static_cast<float>(row)};
    }
    return {};
}

Scenit* UGridListView::GetItemScenit(RectTransform* parent, int index) { return ItemScenitAt(parent, index); }
void UGridListView::HideNonuseableItems() { HideItemsFrom(lstCount()); }

void UGridListView::Read(const nlohmann::json& j) {
    IUListView::Read(j);
    Fields::Read(j, "maxRow", m_MaxRow);
    Fields::Read(j, "maxCol", m_MaxCol);
}

// USimpleListView --------------------------------------------------------------

void USimpleListView::Init() {
    IUListView::Init();
    IUListItemView* view = TemplateView();
    if (!view) return;
    m_ItemSize = view->GetItemSize(-1);
    lstItems.clear();
}

// Applies to Mid alone, and does nothing once the size reaches the view on both axes.
// GetContentSize returns the view's own extent across the list, so for a size from there the
// length along the list decides.
void USimpleListView::AdjustViewportSize(Vec2 size) {
    RectTransform* v = viewPort.get();
    Vec2 room = scrollRectSize();
    if (!v || alignment != Alignment::Mid || (size.x >= room.x && size.y >= room.y)) return;
    v->SetSizeDelta(size);
    v->SetAnchoredPosition({-size.x / 2, size.y / 2});
}

// One more than fills the view, because a view of 500 over items of 100 shows 5 when level with an
// item but touches 6 when scrolled by half of one.
int USimpleListView::GetMaxShowItemNum() {
    Vec2 view = scrollRectSize();
    if (layout == Layout::Vertical) return Ceil(view.y, m_ItemSize.y + spacing.y) + 1;
    if (layout == Layout::Horizontal) return Ceil(view.x, m_ItemSize.x + spacing.x) + 1;
    return 0;
}

int USimpleListView::GetStartIndex() {
    Vec2 c = ContentPosition();
    int start = 0;
    if (layout == Layout::Vertical) start = Trunc(c.y, m_ItemSize.y + spacing.y);
    if (layout == Layout::Horizontal) start = Trunc(-c.x, m_ItemSize.x + spacing.x);
    return start < 0 || start >= lstCount() ? 0 : start;
}

Vec2 USimpleListView::GetContentSize() {
    Vec2 view = scrollRectSize();
    float n = static_cast<float>(lstCount());
    // One gap fewer than items. An empty list has none, so its length is twice the padding and not
    // that less a gap.
    float gaps = lstCount() > 0 ? n - 1 : 0;
    if (layout == Layout::Vertical) return {view.x, m_ItemSize.y * n + spacing.y * gaps + 2 * padding.y};
    if (layout == Layout::Horizontal) return {m_ItemSize.x * n + spacing.x * gaps + 2 * padding.x, view.y};
    return view;
}

Vec2 USimpleListView::GetItemAnchorPos(int i) {
    Vec2 size = ContentSize();
    float w = size.x, h = size.y, fi = static_cast<float>(i);
    if (layout == Layout::Horizontal)
        return {padding.x + m_ItemSize.x / 2 - w / 2 + (m_ItemSize.x + spacing.x) * fi,
                padding.y + AcrossOffset(layout, alignment, h, m_ItemSize.y)};
    if (layout == Layout::Vertical)
        return {padding.x + AcrossOffset(layout, alignment, w, m_ItemSize.x),
                padding.y + h / 2 - m_ItemSize.y / 2 - (m_ItemSize.y + spacing.y) * fi};
    return {};
}

Scenit* USimpleListView::GetItemScenit(RectTransform* parent, int index) { return ItemScenitAt(parent, index); }
void USimpleListView::HideNonuseableItems() { HideItemsFrom(GetCurrentShowItemNum()); }

void USimpleListView::Read(const nlohmann::json& j) {
    IUListView::Read(j);
    ReadAlignment(j, alignment);
}

// USimpleDiffSizeListView ------------------------------------------------------

void USimpleDiffSizeListView::Init() {
    IUListView::Init();
    lstItems.clear();
    m_ItemView = TemplateView();
}

Vec2 USimpleDiffSizeListView::GetItemSize(int index) {
    // The handle is looked up at each call; without a view items have no size, so the sums over
    // them consist of spacing alone.
    IUListItemView* view = m_ItemView.get();
    return view ? view->GetItemSize(index) : Vec2{};
}

int USimpleDiffSizeListView::GetMaxShowItemNum() {
    if (layout != Layout::Vertical && layout != Layout::Horizontal) return 1;
    const int axis = layout == Layout::Vertical ? 1 : 0;
    const float room = scrollRectSize()[axis];
    float sum = 0;
    int added = 0;
    // Adds up items from the first one in view until they fill the room or the data ends. With a
    // room of 200 and sizes 150 and 50 from the start index, two items fill it; the one added to
    // the result makes up for a first item that is partly scrolled out. An empty list still
    // returns 1.
    for (int j = GetStartIndex(); sum < room && j < lstCount(); ++j, ++added) sum += GetItemSize(j)[axis] + spacing[axis];
    return added + 1;
}

// With differing sizes there is no step to divide by, so the sizes are summed from item 0 until
// the sum passes the scrolled distance. Without spacing, sizes of 50, 100 and 150 and a scroll of
// 160 give index 2, as 150 is not past 160 and 300 is. If no sum passes it, the result is 0.
int USimpleDiffSizeListView::GetStartIndex() {
    if (lstCount() == 0) return 0;
    Vec2 c = ContentPosition();
    if (layout == Layout::Vertical) {
        float sum = spacing.y;
        for (int j = 0; j < lstCount(); ++j) {
            sum += GetItemSize(j).y + spacing.y;
            if (sum > c.y) return j;
        }
    } else if (layout == Layout::Horizontal) {
        float sum = -spacing.x;
        for (int j = 0; j < lstCount(); ++j) {
            sum += GetItemSize(j).x + spacing.x;
            if (sum > -c.x) return j;
        }
    }
    return 0;
}

// Counts one gap per item, which agrees with GetItemAnchorPos, where the gap comes before its
// item: sizes 50 and 100 with a gap of 10 make 170, and the first item spans 10 to 60.
Vec2 USimpleDiffSizeListView::GetContentSize() {
    Vec2 view = scrollRectSize();
    float sum = 0;
    if (layout == Layout::Vertical) {
        for (int j = 0; j < lstCount(); ++j) sum += GetItemSize(j).y + spacing.y;
        return {view.x, sum};
    }
    if (layout == Layout::Horizontal) {
        for (int j = 0; j < lstCount(); ++j) sum += GetItemSize(j).x + spacing.x;
        return {sum, view.y};
    }
    return view;
}

// The sum runs up to and including item i, so it is the distance from the content's start to that
// item's far edge; half an item back is its centre. For sizes 50, 100, 150 in content of 600, item
// 2 gets 300 + 75 - 300 = 75. Since a call sums from item 0, placing items costs more the further
// down they are.
Vec2 USimpleDiffSizeListView::GetItemAnchorPos(int i) {
    Vec2 size = ContentSize();
    float w = size.x, h = size.y;
    Vec2 item = GetItemSize(i);
    float sum = 0;
    if (layout == Layout::Horizontal) {
        for (int j = 0; j <= i; ++j) sum += GetItemSize(j).x + spacing.x;
        return {sum - (w + item.x) / 2, AcrossOffset(layout, alignment, h, item.y)};
    }
    if (layout == Layout::Vertical) {
        for (int j = 0; j <= i; ++j) sum += GetItemSize(j).y + spacing.y;
        return {AcrossOffset(layout, alignment, w, item.x), h / 2 + item.y / 2 - sum};
    }
    return {};
}

Scenit* USimpleDiffSizeListView::GetItemScenit(RectTransform* parent, int index) {
    return ItemScenitAt(parent, index);
}
void USimpleDiffSizeListView::HideNonuseableItems() { HideItemsFrom(lstCount()); }

void USimpleDiffSizeListView::Read(const nlohmann::json& j) {
    IUListView::Read(j);
    ReadAlignment(j, alignment);
}

}  // namespace Ostra
