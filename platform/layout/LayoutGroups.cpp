/*
 * Turns the sizes children ask for into positions and sizes in rows, columns and grids of equal
 * cells, and fits a rectangle to its own content. The horizontal calculation gathers the children
 * to place and stores the group's totals; the vertical calculation and both placing passes reuse
 * that list, so it has to run first. The totals reach a parent group or a fitter through the size
 * getters. Once the group's own rectangle is set, the placing passes divide it among the children
 * through SetChildAlongAxis. SetDirty only marks the layout root; the passes run later, from
 * Layout::Rebuild.
 */
#include "platform/layout/LayoutGroups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

namespace {
void ReadPadding(const nlohmann::json& j, RectOffset& p) {
    Fields::Read(j, "paddingLeft", p.left);
    Fields::Read(j, "paddingRight", p.right);
    Fields::Read(j, "paddingTop", p.top);
    Fields::Read(j, "paddingBottom", p.bottom);
}

}  // namespace

// LayoutElement ------------------------------------------------------------------

void LayoutElement::SetDirty() { Layout::MarkForRebuild(RectTransform::Of(scenit())); }

void LayoutElement::Read(const nlohmann::json& j) {
    Fields::Read(j, "ignoreLayout", ignoreLayout);
    Fields::Read(j, "minWidth", minWidthValue);
    Fields::Read(j, "minHeight", minHeightValue);
    Fields::Read(j, "preferredWidth", preferredWidthValue);
    Fields::Read(j, "preferredHeight", preferredHeightValue);
    Fields::Read(j, "flexibleWidth", flexibleWidthValue);
    Fields::Read(j, "flexibleHeight", flexibleHeightValue);
    Fields::Read(j, "layoutPriority", priority);
}

// LayoutGroup --------------------------------------------------------------------

void LayoutGroup::SetDirty() { Layout::MarkForRebuild(rectTransform()); }

// Rebuilds the list the later passes walk through rectChildren(). It holds plain pointers gathered
// once per rebuild, so a child added or switched on afterwards is not placed until this runs
// again. Derived groups call it before they add up sizes.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    if (!scenit()) return;
    for (auto& c : scenit()->children()) {
        if (!c->activeInHierarchy() || c->destroyPending()) continue;
        RectTransform* r = RectTransform::Of(c.get());
        if (!r) continue;
        auto* e = FindBehaviour<LayoutElement>(*c);
        // A disabled LayoutElement does not take its child out of the layout, even with
        // ignoreLayout set.
        if (e && e->enabled() && e->ignoreLayout) continue;
        children_.push_back(r);
    }
}

// Slot 0 holds widths and slot 1 heights. The size getters return these values, so both the
// parent's layout and this group's own placing pass work from what was stored here last.
void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AlignmentAcross(childAlignment) : AlignmentDown(childAlignment);
}

// With padding 10 on both sides, a width of 200 and content of 100, the surplus is 200 - 120 = 80;
// an alignment of 0.5 starts the content at 10 + 40 = 50. When content is too long the surplus is
// negative, so the same alignment lets it stick out at both ends instead of only at the far one.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    float required = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? rt->rect().size()[axis] : 0;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 min = child.anchorMin(), max = child.anchorMax();
    // Both anchors go to one edge, left (0) across or top (1) up, so that sizeDelta on this axis
    // can be used as the child's length below. The other axis keeps its anchors.
    min[axis] = max[axis] = axis == 0 ? 0.f : 1.f;
    child.SetAnchors(min, max);
    if (size >= 0) {
        Vec2 d = child.sizeDelta();
        d[axis] = size;
        child.SetSizeDelta(d);
    }
    float length = child.sizeDelta()[axis];
    Vec2 p = child.anchoredPosition();
    // Turns a distance from the edge to the child's near side into a pivot position. With pos 10,
    // length 100 and pivot 0.5 this gives 60 across and -60 down, since y grows upwards while pos
    // counts down from the top.
    p[axis] = axis == 0 ? pos + length * child.pivot().x : -pos - length * (1 - child.pivot().y);
    child.SetAnchoredPosition(p);
}

// Derived groups call this after reading their own fields, so the one SetDirty here covers those
// too.
void LayoutGroup::Read(const nlohmann::json& j) {
    ReadPadding(j, padding);
    ReadTextAnchor(j, "childAlignment", childAlignment);
    SetDirty();
}

// Rows and columns ------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& pref, float& flex) const {
    if (control) {
        Layout::Sizes sizes = Layout::SizesOf(child, axis);
        min = sizes.min;
        pref = sizes.preferred;
        flex = sizes.flexible;
    } else {
        // A child that keeps its own size has equal minimum and preferred sizes, so shrinking the
        // group never squeezes the cell reserved for it.
        min = pref = child.sizeDelta()[axis];
        flex = 0;
    }
    // Expanding raises a flexible size to at least 1: 0 becomes 1, while 3 stays 3 and still takes
    // three shares.
    if (expand) flex = std::max(flex, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float padding_ = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = padding_, totalPref = padding_, totalFlex = 0;
    // True when `axis` crosses the direction the children are lined up in: widths in a column,
    // heights in a row. Across, the largest child decides the total; along, the children and the
    // gaps add up.
    bool across = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(*child, axis, control, expand, min, pref, flex);
        if (across) {
            totalMin = std::max(min + padding_, totalMin);
            totalPref = std::max(pref + padding_, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += min + spacing;
            totalPref += pref + spacing;
            totalFlex += flex;
        }
    }
    // The loop adds a gap after each child, one too many. Three children of 50 with spacing 5 and
    // padding 10 in total give 10 + 165 - 5 = 170. With no children there is no gap to take back,
    // and the total is the padding alone.
    if (!across && !kids.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPref), totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = rt->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    const auto& kids = rectChildren();
    if (isVertical != (axis == 1)) {
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : kids) {
            float min, pref, flex;
            ChildSizes(*child, axis, control, expand, min, pref, flex);
            // The child fills the inner room, but not below its minimum, nor above its preferred
            // size unless it is flexible. With an inner room of 180, minimum 50 and preferred 100,
            // it gets 100, or 180 when flexible. With an inner room of 30 it gets 50 and sticks
            // out.
            float required = Clamp(inner, min, flex > 0 ? size : pref);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own length, so it is aligned inside the space it would have
                // been given.
                float inCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    // The totals come from this rebuild's calculation pass, while `size` is what the rectangle has
    // now, after the parent or a fitter set it.
    float surplus = size - (axis == 0 ? preferredWidth() : preferredHeight());
    float totalFlex = axis == 0 ? flexibleWidth() : flexibleHeight();
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalPref = axis == 0 ? preferredWidth() : preferredHeight();
    if (surplus > 0) {
        // Nobody takes the spare room, so the whole line is aligned in it. The preferred total
        // includes padding, which StartOffset adds itself, so it is taken off first. Otherwise the
        // room is split by flexible size: 150 spare over flexible sizes 1 and 2 gives 50 and 100.
        if (totalFlex == 0)
            pos = StartOffset(axis, totalPref - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMultiplier = surplus / totalFlex;
    }
    // Between the minimum and the preferred sizes when there is not room for all.
    float t = totalMin != totalPref ? Clamp01((size - totalMin) / (totalPref - totalMin)) : 0;
    for (RectTransform* child : kids) {
        float min, pref, flex;
        ChildSizes(*child, axis, control, expand, min, pref, flex);
        // With totals of 100 minimum and 200 preferred and a size of 150, t is 0.5, and a child of
        // 40 to 100 gets 70. Below the total minimum t is 0, so children keep their minimums and
        // run past the end. Spare room is added on top of the preferred size.
        float childSize = LerpUnclamped(min, pref, t) + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        // Steps by the cell, not by the child's own length, so a child that keeps its size does
        // not pull the next one closer.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Read(const nlohmann::json& j) {
    Fields::Read(j, "spacing", spacing);
    Fields::Read(j, "childControlWidth", childControlWidth);
    Fields::Read(j, "childControlHeight", childControlHeight);
    Fields::Read(j, "childForceExpandWidth", childForceExpandWidth);
    Fields::Read(j, "childForceExpandHeight", childForceExpandHeight);
    LayoutGroup::Read(j);
}

// The base call comes first because CalcAlongAxis walks the list it fills.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

// Grid ------------------------------------------------------------------------------

namespace {
// Division rounded up: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows. A divisor of 0 or less
// gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren().size());
    int minColumns = 1, prefColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = prefColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = prefColumns = CeilDiv(n, constraintCount);
    } else {
        // Prefers a roughly square grid: 10 children ask for 4 columns, while the minimum stays at
        // 1.
        prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int columns) {
        return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) -
               spacing.x;
    };
    // The flexible size of -1 means no opinion, so another element on the scenit can supply it.
    SetTotals(0, width(minColumns), width(prefColumns), -1);
}

// In flexible mode the row count follows from the width the rectangle really got, so this has to
// run after the horizontal placing pass.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren().size());
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
    } else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0;
        // One gap is added to the room because n columns have only n - 1 gaps. Cells of 100 with
        // spacing 10 in a width of 430 give 440 / 110 = 4 columns, so 10 children need 3 rows. The
        // 0.001 keeps rounding from losing a column that fits exactly.
        int columns = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) +
                                                               spacing.x + 0.001f) /
                                                              (cellSize.x + spacing.x))));
        rows = CeilDiv(n, columns);
    }
    float h = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetTotals(1, h, h, -1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    // Sizes across first; places once both are known.
    if (axis == 0) {
        // The positions of 0 set here are provisional; the vertical pass writes both axes again,
        // because the column count can depend on the height as well.
        for (RectTransform* child : kids) {
            SetChildAlongAxis(*child, 0, 0, cellSize.x);
            SetChildAlongAxis(*child, 1, 0, cellSize.y);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt || kids.empty()) return;
    int n = static_cast<int>(kids.size());
    Vec2 size = rt->rect().size();
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = constraintCount;
        countY = CeilDiv(n, countX);
    } else if (constraint == Constraint::FixedRowCount) {
        countY = constraintCount;
        countX = CeilDiv(n, countY);
    } else {
        auto fits = [](float room, float cell, float gap) {
            // A cell and gap that add up to 0 or less cannot be divided by, so they count as one
            // cell.
            return cell + gap <= 0 ? 1 : std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
        };
        countX = fits(size.x - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        countY = fits(size.y - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    countX = std::max(1, countX);
    countY = std::max(1, countY);
    // Relies on the order of Corner: odd values are the right-hand corners, values from 2 up the
    // lower ones. Reordering the enum would change which corner the grid starts from.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = countX;
        // Counts only the cells in use, so that a short grid is aligned by what it fills: 3
        // children where 5 columns fit are aligned as 3 columns. The early return on an empty list
        // keeps n at 1 or more, which std::clamp needs for its bounds.
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(n, perMain));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(n, perMain));
    }
    Vec2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                  static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // `perMain` cells are filled before the next line starts. With 4 per row, child 5 lands in
        // column 1 of row 1; starting from the right, column 1 of 4 becomes column 2.
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(*kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

void GridLayoutGroup::Read(const nlohmann::json& j) {
    Fields::Read(j, "cellSize", cellSize);
    Fields::Read(j, "spacing", spacing);
    Fields::ReadEnum(j, "startCorner", startCorner,
                     {{"UpperLeft", Corner::UpperLeft},
                      {"UpperRight", Corner::UpperRight},
                      {"LowerLeft", Corner::LowerLeft},
                      {"LowerRight", Corner::LowerRight}});
    Fields::ReadEnum(j, "startAxis", startAxis, {{"Horizontal", Axis::Horizontal}, {"Vertical", Axis::Vertical}});
    Fields::ReadEnum(j, "constraint", constraint,
                     {{"Flexible", Constraint::Flexible},
                      {"FixedColumnCount", Constraint::FixedColumnCount},
                      {"FixedRowCount", Constraint::FixedRowCount}});
    Fields::Read(j, "constraintCount", constraintCount);
    // Thrown before LayoutGroup::Read, so a bad count marks no rebuild, though the fields read
    // above keep their new values.
    if (constraintCount < 1) throw std::runtime_error("\"constraintCount\": must be at least 1");
    LayoutGroup::Read(j);
}

// Content-size fitter ------------------------------------------------------------------

void ContentSizeFitter::SetDirty() { Layout::MarkForRebuild(RectTransform::Of(scenit())); }

// Takes the sizes wanted by the elements on the same scenit, which can include a layout group's
// totals. Control runs self controllers before groups, so such a group then places its children in
// the fitted rectangle.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = RectTransform::Of(scenit());
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? Layout::MinSize(*rt, axis) : Layout::PreferredSize(*rt, axis);
    // The cast needs RectAxis to number the axes as Layout does: 0 across, 1 up.
    rt->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), size);
}

void ContentSizeFitter::Read(const nlohmann::json& j) {
    auto read = [&](const char* key, FitMode& m) {
        Fields::ReadEnum(j, key, m,
                         {{"Unconstrained", FitMode::Unconstrained},
                          {"MinSize", FitMode::MinSize},
                          {"PreferredSize", FitMode::PreferredSize}});
    };
    read("horizontalFit", horizontalFit);
    read("verticalFit", verticalFit);
    SetDirty();
}

}  // namespace Hostrun
