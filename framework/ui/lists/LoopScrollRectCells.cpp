// The looping scroll view's recycling: cells made from their pools and
// returned to them a row at either end, refills, and the jump of the held
// cells to where a position set has taken the view.
#include "framework/ui/lists/LoopScrollRect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "framework/core/log/Log.h"
#include "framework/core/pools/ScenitPoolMgr.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

using Hostrun::GridLayoutGroup;
using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Vec2;

namespace {
constexpr const char* kDefaultPool = "abs";
}  // namespace

// The first call settles the spacing and later calls return the cached value; a negative field
// means it has not been read yet. A content with no layout group gives 0.
float LoopScrollRect::contentSpacing() {
    if (m_ContentSpacing >= 0) return m_ContentSpacing;
    m_ContentSpacing = 0;
    RectTransform* c = m_Content.get();
    if (!c) return m_ContentSpacing;
    if (auto* row = c->scenit()->GetBehaviour<Hostrun::HorizontalOrVerticalLayoutGroup>()) m_ContentSpacing = row->spacing;
    // Read after the row or column group, so a grid's spacing wins; GetDimension picks its
    // component along the list's axis. The grid is also kept here for gridLayout().
    if (auto* grid = c->scenit()->GetBehaviour<GridLayoutGroup>()) {
        m_GridLayout = grid;
        m_ContentSpacing = GetDimension(grid->spacing);
    }
    return m_ContentSpacing;
}

int LoopScrollRect::contentConstraintCount() {
    // 0 means not read yet. The result is at least 1, because the row methods and JumpHeldCells
    // divide by it.
    if (m_ContentConstraintCount >= 1) return m_ContentConstraintCount;
    m_ContentConstraintCount = 1;
    RectTransform* c = m_Content.get();
    if (auto* grid = c ? c->scenit()->GetBehaviour<GridLayoutGroup>() : nullptr) {
        if (grid->constraint == GridLayoutGroup::Constraint::Flexible)
            Log::w("[LoopScrollRect] Flexible not supported yet");
        m_ContentConstraintCount = std::max(grid->constraintCount, 1);
    }
    return m_ContentConstraintCount;
}

// Takes a cell from its pool, parents it to the content and fills it, in that order, so the
// caller's GetSize measures a cell that already shows its item. Null means no cell was obtained;
// the row methods then stop without moving their index.
RectTransform* LoopScrollRect::InstantiateNextItem(int index) {
    RectTransform* c = m_Content.get();
    if (!c) return nullptr;
    if (!m_PoolGroup) {
        ScenitPoolMgr* mgr = ScenitPoolMgr::S();
        if (!mgr) return nullptr;
        m_PoolGroup = mgr->CreatePoolGroup(s_CellPoolStrategy);
    }
    std::string name = kDefaultPool;
    Scenit* prefab = m_PrefabScenit.get();
    if (cellPrefabDelegate) {
        name.clear();
        prefab = nullptr;
        cellPrefabDelegate(index, name, prefab);
    }
    if (!prefab) return nullptr;
    // A pool is created the first time its name comes up, with the template given then; a
    // different template under the same name later on does not replace it.
    if (!m_PoolGroup->HasPool(name)) m_PoolGroup->AddPool(name, prefab, 0, 1);
    ScenitPool* pool = m_PoolGroup->GetPool(name);
    Scenit* cell = pool ? pool->Allocate() : nullptr;
    // A pool hands out only what it holds: when every copy is out, one more
    // is made for it (through the pool, so its strategy sees it).
    if (!cell && pool)
        if (Scenit* fresh = pool->CreateNewScenit()) {
            pool->Recycle(fresh);
            cell = pool->Allocate();
        }
    RectTransform* rect = RectTransform::Of(cell);
    if (!rect) return nullptr;
    cell->SetParent(c->scenit(), true);
    cell->SetActive(true);
    SendMessageToNewObject(rect, index);
    return rect;
}

void LoopScrollRect::SendMessageToNewObject(RectTransform* cell, int index) {
    if (cellUpdateDelegate) cellUpdateDelegate(cell, index);
}

void LoopScrollRect::ReturnObjectAndSendMessage(Scenit* cell) {
    if (!cell) return;
    // The pool is looked up by the cell's own name, so a cell renamed while in use no longer finds
    // its way back and is destroyed below.
    if (m_PoolGroup && m_PoolGroup->HasPool(cell->name())) {
        m_PoolGroup->Recycle(cell);
        return;
    }
    // No pool takes it back: it must still leave the content, or the cells
    // and the indexes they show would no longer match.
    if (m_PoolGroup) m_PoolGroup->Recycle(cell);  // logs "Recycle Not Find Pool:"
    // Detaching comes before destroying so that childCount drops at once; the loops that empty the
    // content run until it does.
    cell->SetParent(nullptr, true);
    Scenit::Destroy(cell);
}

// Moves the content to make up for a row added or returned. Both remembered positions move by the
// same amount, so a distance measured from either of them to the content is unchanged by
// recycling.
void LoopScrollRect::Shift(float size, float sign) {
    Vec2 v = GetVector(size) * sign;
    if (RectTransform* c = m_Content.get()) c->SetAnchoredPosition(c->anchoredPosition() + v);
    m_PrevPosition += v;
    m_ContentStartPosition += v;
}

// Only marks the layout; the new extent shows in GetBounds after a layout pass, which
// UpdateHeldCells forces.
void LoopScrollRect::ContentChanged() {
    if (RectTransform* c = m_Content.get()) Hostrun::Layout::MarkForRebuild(c);
}

float LoopScrollRect::NewItemAtStart() {
    const int c = contentConstraintCount();
    // A finite list adds only whole rows here: with 3 per row and itemTypeStart at 2, nothing is
    // added. An endless list goes on into negative indexes.
    if (totalCount >= 0 && itemTypeStart - c < 0) return 0;
    float size = 0;
    for (int i = 0; i < c; ++i) {
        RectTransform* cell = InstantiateNextItem(itemTypeStart - 1);
        // No template for that index: the row stops there.
        if (!cell) break;
        --itemTypeStart;
        // Items come in descending order and each goes to the front: from start 6 with 3 per row,
        // 5, 4 and 3 are made and the children read 3, 4, 5, 6.
        cell->scenit()->SetAsFirstSibling();
        size = std::max(GetSize(cell), size);
    }
    if (size > 0) ContentChanged();
    if (!reverseDirection && size > 0) Shift(size, 1);
    return size;
}

float LoopScrollRect::DeleteItemAtStart() {
    RectTransform* content = m_Content.get();
    // A finite list keeps its leading rows once the held range comes within one item of the end:
    // with 100 items, an itemTypeEnd of 98 still lets a row go, 99 does not.
    if (!content || (totalCount >= 0 && itemTypeEnd >= totalCount - 1) || content->scenit()->childCount() == 0)
        return 0;
    const int c = contentConstraintCount();
    float size = 0;
    for (int i = 0; i < c && content->scenit()->childCount() > 0; ++i) {
        Scenit* first = content->scenit()->child(0);
        // Measured before the cell is returned, since the size is needed for the shift below.
        size = std::max(GetSize(RectTransform::Of(first)), size);
        ReturnObjectAndSendMessage(first);
        ++itemTypeStart;
    }
    ContentChanged();
    if (!reverseDirection) Shift(size, -1);
    return size;
}

float LoopScrollRect::NewItemAtEnd() {
    RectTransform* content = m_Content.get();
    if (!content || (totalCount >= 0 && itemTypeEnd >= totalCount)) return 0;
    const int c = contentConstraintCount();
    // Completes a partly filled last row before starting another: with 3 per row, 7 children ask
    // for 2 cells and 6 children for 3. The break at totalCount can leave the list's last row
    // short.
    const int count = c - static_cast<int>(content->scenit()->childCount()) % c;
    float size = 0;
    for (int i = 0; i < count; ++i) {
        RectTransform* cell = InstantiateNextItem(itemTypeEnd);
        if (!cell) break;
        ++itemTypeEnd;
        size = std::max(GetSize(cell), size);
        if (totalCount >= 0 && itemTypeEnd >= totalCount) break;
    }
    if (size > 0) ContentChanged();
    if (reverseDirection && size > 0) Shift(size, -1);
    return size;
}

float LoopScrollRect::DeleteItemAtEnd() {
    RectTransform* content = m_Content.get();
    const int c = contentConstraintCount();
    // While the first row of a finite list is held, nothing is taken from the end.
    if (!content || (totalCount >= 0 && itemTypeStart < c) || content->scenit()->childCount() == 0) return 0;
    float size = 0;
    for (int i = 0; i < c && content->scenit()->childCount() > 0; ++i) {
        Scenit* last = content->scenit()->child(content->scenit()->childCount() - 1);
        size = std::max(GetSize(RectTransform::Of(last)), size);
        ReturnObjectAndSendMessage(last);
        --itemTypeEnd;
        // Stops at a row boundary, so a short last row goes alone: with 3 per row and itemTypeEnd
        // at 8, items 7 and 6 are returned and the full row before them stays. This matches the
        // child count used by NewItemAtEnd as long as itemTypeStart is a multiple of the row
        // length.
        if (itemTypeEnd % c == 0) break;
    }
    ContentChanged();
    if (reverseDirection) Shift(size, 1);
    return size;
}

void LoopScrollRect::RefillCells(int offset) {
    RectTransform* c = m_Content.get();
    StopMovement();
    // With 50 items, offset 0 becomes 50: the range starts empty at the far end and grows from
    // there through NewItemAtStart.
    if (reverseDirection) offset = totalCount - offset;
    itemTypeStart = itemTypeEnd = offset;
    if (c) {
        Scenit* s = c->scenit();
        if (!cellPrefabDelegate) {
            // The cells there are refilled in order; what is left over goes back.
            size_t i = 0;
            for (; i < s->childCount() && (totalCount < 0 || itemTypeEnd < totalCount); ++i)
                SendMessageToNewObject(RectTransform::Of(s->child(i)), itemTypeEnd++);
            while (s->childCount() > i) ReturnObjectAndSendMessage(s->child(s->childCount() - 1));
        } else {
            // Cells may change template: every one goes back.
            while (s->childCount() > 0) ReturnObjectAndSendMessage(s->child(s->childCount() - 1));
        }
        ContentChanged();
        // Only the list's own axis goes back to 0 (sign -1 is vertical, 1 horizontal); the
        // position across it is kept.
        Vec2 p = c->anchoredPosition();
        if (m_DirectionSign == -1) p.y = 0;
        if (m_DirectionSign == 1) p.x = 0;
        c->SetAnchoredPosition(p);
    }
}

void LoopScrollRect::RefreshCells() {
    RectTransform* c = m_Content.get();
    if (!c || !isActiveAndEnabled()) return;
    Scenit* s = c->scenit();
    // The end is counted again from the children, so a lowered totalCount takes effect: with start
    // 15, 10 cells and 20 items, 15 to 19 are filled and five cells go back. Cells keep their
    // template here, even with `cellPrefabDelegate`; RefillCells is what exchanges them.
    itemTypeEnd = itemTypeStart;
    size_t i = 0;
    // An endless list refills every cell it holds.
    for (; i < s->childCount() && (totalCount < 0 || itemTypeEnd < totalCount); ++i)
        SendMessageToNewObject(RectTransform::Of(s->child(i)), itemTypeEnd++);
    while (s->childCount() > i) ReturnObjectAndSendMessage(s->child(s->childCount() - 1));
    ContentChanged();
}

void LoopScrollRect::ClearCells() {
    itemTypeStart = itemTypeEnd = 0;
    // With a count of 0 both methods that add rows refuse, so the list stays empty until the
    // caller sets a new count.
    totalCount = 0;
    RectTransform* c = m_Content.get();
    if (!c) return;
    Scenit* s = c->scenit();
    while (s->childCount() > 0) ReturnObjectAndSendMessage(s->child(s->childCount() - 1));
    ContentChanged();
}

RectTransform* LoopScrollRect::GetCellAtIndex(int index) const {
    RectTransform* c = m_Content.get();
    if (!c || index < itemTypeStart || index >= itemTypeEnd) return nullptr;
    // Relies on the children being in item order with the first at itemTypeStart.
    size_t i = static_cast<size_t>(index - itemTypeStart);
    return i < c->scenit()->childCount() ? RectTransform::Of(c->scenit()->child(i)) : nullptr;
}

bool LoopScrollRect::JumpHeldCells() {
    RectTransform* c = m_Content.get();
    const int held = itemTypeEnd - itemTypeStart;
    // A cell cannot change template in place, so lists with `cellPrefabDelegate` are left to
    // row-by-row recycling, as are endless and empty ones.
    if (!c || cellPrefabDelegate || totalCount <= 0 || held <= 0) return false;
    const Bounds box = GetBounds(), view = ViewRectBounds();
    const int axis = m_DirectionSign == -1 ? 1 : 0;
    const bool apart = axis == 1 ? box.min.y > view.max.y || box.max.y < view.min.y
                                 : box.max.x < view.min.x || box.min.x > view.max.x;
    if (!apart) return false;
    const int per = contentConstraintCount();
    const int rows = (held + per - 1) / per;
    // An average over the rows held, so the landing row is an estimate when cells differ in size;
    // UpdateItems then corrects the ends.
    const float rowSize = box.size()[axis] / static_cast<float>(rows);
    if (!(rowSize > 0)) return false;
    // Rows from the first held to the one at the view's start, forwards
    // down or to the right; the window stays inside the list.
    const float along = axis == 1 ? box.max.y - view.max.y : view.min.x - box.min.x;
    // For example, 10 rows over 1000 units give 100 per row; a view 2530 past the first row wants
    // 25 rows. With items 0 to 9 of 100 held one per row, the cells become 25 to 34 and the
    // content moves back by 2500.
    const double wanted = std::floor(static_cast<double>(along) / rowSize);
    // Clamped as a double before the cast, because a far jump over small rows could exceed an int.
    // Whole rows are counted, which keeps itemTypeStart's place within its row.
    const int k = static_cast<int>(
        std::clamp(wanted, -static_cast<double>(itemTypeStart / per), static_cast<double>((totalCount - itemTypeEnd) / per)));
    if (k == 0) return false;
    itemTypeStart += k * per;
    itemTypeEnd += k * per;
    Shift(static_cast<float>(k) * rowSize, -1);
    Hostrun::Scenit* s = c->scenit();
    for (size_t i = 0; i < s->childCount(); ++i)
        SendMessageToNewObject(RectTransform::Of(s->child(i)), itemTypeStart + static_cast<int>(i));
    return true;
}

void LoopScrollRect::UpdateHeldCells() {
    // A guard only: the view and a frame's motion need far fewer rows.
    constexpr int kMaxRows = 1000;
    if (JumpHeldCells()) m_ContentBounds = GetBounds();
    // The range as it stood before the previous pass. If {0, 10} grows to {0, 11} and shrinks
    // again, the second pass finds {0, 10} here and the loop ends.
    std::pair<int, int> twoBack{INT_MIN, INT_MIN};
    for (int row = 0; row < kMaxRows; ++row) {
        const std::pair<int, int> before{itemTypeStart, itemTypeEnd};
        if (!UpdateItems(m_ViewBounds, m_ContentBounds)) return;
        // The next UpdateItems decides from the content's bounds, so the row just added or
        // returned must be laid out before they are measured.
        Hostrun::Canvas::ForceUpdateCanvases();
        m_ContentBounds = GetBounds();
        // A row added and returned again in turn: the slack cannot settle, and
        // the next update takes it up.
        if (std::pair<int, int>{itemTypeStart, itemTypeEnd} == twoBack) return;
        twoBack = before;
    }
}

bool LoopScrollRect::HoldsFirst() const {
    // As NewItemAtStart: no whole row before the first cell.
    return totalCount >= 0 && itemTypeStart < std::max(m_ContentConstraintCount, 1);
}

// The same test by which NewItemAtEnd refuses to add; an endless list has no last item.
bool LoopScrollRect::HoldsLast() const { return totalCount >= 0 && itemTypeEnd >= totalCount; }

}  // namespace Ostra
