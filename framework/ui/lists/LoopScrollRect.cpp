#include "framework/ui/lists/LoopScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/log/Log.h"
#include "framework/core/pools/ScenitPoolMgr.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

using Hostrun::GridLayoutGroup;
using Hostrun::RectTransform;
using Hostrun::RectUtility;
using Hostrun::Scenit;
using Hostrun::Scrollbar;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace Fields = Hostrun::Fields;

namespace {
constexpr const char* kDefaultPool = "abs";
}  // namespace

LoopScrollRect::LoopScrollRect(const LoopScrollRect& o)
    : Behaviour(o),
      IInitializePotentialDragHandler(o),
      IBeginDragHandler(o),
      IDragHandler(o),
      IEndDragHandler(o),
      IScrollHandler(o),
      ILayoutElement(o),
      ILayoutGroup(o),
      IRectChangeListener(o),
      m_PrefabScenit(o.m_PrefabScenit),
      cellPrefabDelegate(o.cellPrefabDelegate),
      cellUpdateDelegate(o.cellUpdateDelegate),
      totalCount(o.totalCount),
      threshold(o.threshold),
      reverseDirection(o.reverseDirection),
      rubberScale(o.rubberScale),
      m_DirectionSign(o.m_DirectionSign),
      m_Direction(o.m_Direction),
      m_Content(o.m_Content),
      m_Horizontal(o.m_Horizontal),
      m_Vertical(o.m_Vertical),
      m_MovementType(o.m_MovementType),
      m_Elasticity(o.m_Elasticity),
      m_Inertia(o.m_Inertia),
      m_DecelerationRate(o.m_DecelerationRate),
      m_ScrollSensitivity(o.m_ScrollSensitivity),
      m_Viewport(o.m_Viewport),
      m_HorizontalScrollbar(o.m_HorizontalScrollbar),
      m_VerticalScrollbar(o.m_VerticalScrollbar),
      m_HorizontalScrollbarVisibility(o.m_HorizontalScrollbarVisibility),
      m_VerticalScrollbarVisibility(o.m_VerticalScrollbarVisibility),
      m_HorizontalScrollbarSpacing(o.m_HorizontalScrollbarSpacing),
      m_VerticalScrollbarSpacing(o.m_VerticalScrollbarSpacing),
      m_FlexibleWidth(o.m_FlexibleWidth),
      m_PrefabPath(o.m_PrefabPath),
      m_ContentPath(o.m_ContentPath),
      m_ViewportPath(o.m_ViewportPath),
      m_HBarPath(o.m_HBarPath),
      m_VBarPath(o.m_VBarPath) {}

LoopScrollRect::~LoopScrollRect() = default;

RectTransform* LoopScrollRect::viewRect() const {
    if (RectTransform* v = m_Viewport.get()) return v;
    return RectTransform::Of(scenit());
}

// Cells ------------------------------------------------------------------------

float LoopScrollRect::contentSpacing() {
    if (m_ContentSpacing >= 0) return m_ContentSpacing;
    m_ContentSpacing = 0;
    RectTransform* c = m_Content.get();
    if (!c) return m_ContentSpacing;
    if (auto* row = c->scenit()->GetBehaviour<Hostrun::HorizontalOrVerticalLayoutGroup>()) m_ContentSpacing = row->spacing;
    if (auto* grid = c->scenit()->GetBehaviour<GridLayoutGroup>()) {
        m_GridLayout = grid;
        m_ContentSpacing = GetDimension(grid->spacing);
    }
    return m_ContentSpacing;
}

int LoopScrollRect::contentConstraintCount() {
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
    if (m_PoolGroup && m_PoolGroup->HasPool(cell->name())) {
        m_PoolGroup->Recycle(cell);
        return;
    }
    // No pool takes it back: it must still leave the content, or the cells
    // and the indexes they show would no longer match.
    if (m_PoolGroup) m_PoolGroup->Recycle(cell);  // logs "Recycle Not Find Pool:"
    cell->SetParent(nullptr, true);
    Scenit::Destroy(cell);
}

void LoopScrollRect::Shift(float size, float sign) {
    Vec2 v = GetVector(size) * sign;
    if (RectTransform* c = m_Content.get()) c->SetAnchoredPosition(c->anchoredPosition() + v);
    m_PrevPosition += v;
    m_ContentStartPosition += v;
}

void LoopScrollRect::ContentChanged() {
    if (RectTransform* c = m_Content.get()) Hostrun::Layout::MarkForRebuild(c);
}

float LoopScrollRect::NewItemAtStart() {
    const int c = contentConstraintCount();
    if (totalCount >= 0 && itemTypeStart - c < 0) return 0;
    float size = 0;
    for (int i = 0; i < c; ++i) {
        RectTransform* cell = InstantiateNextItem(itemTypeStart - 1);
        // No template for that index: the row stops there.
        if (!cell) break;
        --itemTypeStart;
        cell->scenit()->SetAsFirstSibling();
        size = std::max(GetSize(cell), size);
    }
    if (size > 0) ContentChanged();
    if (!reverseDirection && size > 0) Shift(size, 1);
    return size;
}

float LoopScrollRect::DeleteItemAtStart() {
    RectTransform* content = m_Content.get();
    if (!content || (totalCount >= 0 && itemTypeEnd >= totalCount - 1) || content->scenit()->childCount() == 0)
        return 0;
    const int c = contentConstraintCount();
    float size = 0;
    for (int i = 0; i < c && content->scenit()->childCount() > 0; ++i) {
        Scenit* first = content->scenit()->child(0);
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
    if (!content || (totalCount >= 0 && itemTypeStart < c) || content->scenit()->childCount() == 0) return 0;
    float size = 0;
    for (int i = 0; i < c && content->scenit()->childCount() > 0; ++i) {
        Scenit* last = content->scenit()->child(content->scenit()->childCount() - 1);
        size = std::max(GetSize(RectTransform::Of(last)), size);
        ReturnObjectAndSendMessage(last);
        --itemTypeEnd;
        if (itemTypeEnd % c == 0) break;
    }
    ContentChanged();
    if (reverseDirection) Shift(size, 1);
    return size;
}

void LoopScrollRect::RefillCells(int offset) {
    RectTransform* c = m_Content.get();
    StopMovement();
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
    size_t i = static_cast<size_t>(index - itemTypeStart);
    return i < c->scenit()->childCount() ? RectTransform::Of(c->scenit()->child(i)) : nullptr;
}

// Bounds -----------------------------------------------------------------------

LoopScrollRect::Bounds LoopScrollRect::ViewRectBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Hostrun::Rect r = v->rect();
    return {r.min(), r.max()};
}

LoopScrollRect::Bounds LoopScrollRect::GetBounds() const {
    RectTransform* c = m_Content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    constexpr float kBig = std::numeric_limits<float>::max();
    Vec2 lo{kBig, kBig}, hi{-kBig, -kBig};
    for (Vec3 corner : c->WorldCorners()) {
        Vec3 p = v->scenit()->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

void LoopScrollRect::UpdateBounds(bool updateItems) {
    m_ViewBounds = ViewRectBounds();
    m_ContentBounds = GetBounds();
    RectTransform* c = m_Content.get();
    if (!c) return;
    if (updateItems && UpdateItems(m_ViewBounds, m_ContentBounds)) {
        Hostrun::Canvas::ForceUpdateCanvases();
        m_ContentBounds = GetBounds();
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vec2 size = m_ContentBounds.size(), centre = m_ContentBounds.center();
    Vec2 excess = m_ViewBounds.size() - size;
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            centre[a] -= excess[a] * (c->pivot()[a] - 0.5f);
            size[a] = m_ViewBounds.size()[a];
        }
    m_ContentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 LoopScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vec2 lo = m_ContentBounds.min + delta, hi = m_ContentBounds.max + delta;
    if (m_Horizontal) {
        if (lo.x > m_ViewBounds.min.x)
            offset.x = m_ViewBounds.min.x - lo.x;
        else if (hi.x < m_ViewBounds.max.x)
            offset.x = m_ViewBounds.max.x - hi.x;
    }
    if (m_Vertical) {
        if (hi.y < m_ViewBounds.max.y)
            offset.y = m_ViewBounds.max.y - hi.y;
        else if (lo.y > m_ViewBounds.min.y)
            offset.y = m_ViewBounds.min.y - lo.y;
    }
    return offset;
}

void LoopScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = m_Content.get();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    if (!m_Horizontal) position.x = now.x;
    if (!m_Vertical) position.y = now.y;
    if ((position - now).SqrMagnitude() < 1e-10f) return;
    c->SetAnchoredPosition(position);
    UpdateBounds(true);
}

// Normalized positions ---------------------------------------------------------

bool LoopScrollRect::WholeList(int axis, float& itemSize, float& length, float& offset) const {
    if (totalCount <= 0 || itemTypeStart >= itemTypeEnd) return false;
    itemSize = m_ContentBounds.size()[axis] / static_cast<float>(itemTypeEnd - itemTypeStart);
    length = itemSize * static_cast<float>(totalCount);
    offset = axis == 0 ? m_ContentBounds.min.x - itemSize * static_cast<float>(itemTypeStart)
                       : m_ContentBounds.max.y + itemSize * static_cast<float>(itemTypeStart);
    return true;
}

float LoopScrollRect::NormalizedOnAxis(int axis) const {
    float e, length, offset;
    if (!WholeList(axis, e, length, offset)) return 0.5f;
    if (axis == 0) {
        float view = m_ViewBounds.size().x;
        if (length <= view) return m_ViewBounds.min.x > offset ? 1.f : 0.f;
        return (m_ViewBounds.min.x - offset) / (length - view);
    }
    float view = m_ViewBounds.size().y;
    if (length <= view) return offset > m_ViewBounds.max.y ? 1.f : 0.f;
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

void LoopScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void LoopScrollRect::SetHorizontalNormalizedPosition(float value) {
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
    float wanted;
    if (axis == 0)
        wanted = now + m_ViewBounds.min.x - (length - m_ViewBounds.size().x) * value - offset;
    else
        wanted = now - (offset - (length - m_ViewBounds.size().y) * value - m_ViewBounds.max.y);
    if (std::fabs(now - wanted) <= 0.01f) return;
    (axis == 0 ? local.x : local.y) = wanted;
    c->scenit()->SetLocalPosition(local);
    m_Velocity[axis] = 0;
    JumpHeldCells();
    UpdateBounds(true);
}

void LoopScrollRect::JumpHeldCells() {
    RectTransform* c = m_Content.get();
    const int held = itemTypeEnd - itemTypeStart;
    if (!c || cellPrefabDelegate || totalCount <= 0 || held <= 0) return;
    const Bounds box = GetBounds(), view = ViewRectBounds();
    const int axis = m_DirectionSign == -1 ? 1 : 0;
    const bool apart = axis == 1 ? box.min.y > view.max.y || box.max.y < view.min.y
                                 : box.max.x < view.min.x || box.min.x > view.max.x;
    if (!apart) return;
    const int per = contentConstraintCount();
    const int rows = (held + per - 1) / per;
    const float rowSize = box.size()[axis] / static_cast<float>(rows);
    if (!(rowSize > 0)) return;
    // Rows from the first held to the one at the view's start, forwards
    // down or to the right; the window stays inside the list.
    const float along = axis == 1 ? box.max.y - view.max.y : view.min.x - box.min.x;
    const double wanted = std::floor(static_cast<double>(along) / rowSize);
    const int k = static_cast<int>(
        std::clamp(wanted, -static_cast<double>(itemTypeStart / per), static_cast<double>((totalCount - itemTypeEnd) / per)));
    if (k == 0) return;
    itemTypeStart += k * per;
    itemTypeEnd += k * per;
    Shift(static_cast<float>(k) * rowSize, -1);
    Hostrun::Scenit* s = c->scenit();
    for (size_t i = 0; i < s->childCount(); ++i)
        SendMessageToNewObject(RectTransform::Of(s->child(i)), itemTypeStart + static_cast<int>(i));
}

// Pointer and wheel ------------------------------------------------------------

void LoopScrollRect::OnInitializePotentialDrag(Hostrun::PointerEventData& data) {
    if (data.button == Hostrun::PointerButton::Left) m_Velocity = {};
}

void LoopScrollRect::OnBeginDrag(Hostrun::PointerEventData& data) {
    RectTransform* v = viewRect();
    if (data.button != Hostrun::PointerButton::Left || !isActiveAndEnabled() || !m_Content || !v) return;
    UpdateBounds(true);
    m_PointerStartLocalCursor = {};
    RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(),
                                                    m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void LoopScrollRect::OnDrag(Hostrun::PointerEventData& data) {
    m_HasCustomDrag = true;
    RectTransform* v = viewRect();
    if (!m_Dragging || data.button != Hostrun::PointerButton::Left || !isActiveAndEnabled() || !m_Content || !v)
        return;
    Vec2 local;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*v, data.position, data.pressEventCamera(), local)) return;
    UpdateBounds(true);
    Vec2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    Vec2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    position += offset;
    if (m_MovementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0)
                position[a] -= rubberScale * Hostrun::ScrollView::RubberDelta(offset[a], m_ViewBounds.size()[a]);
    SetContentAnchoredPosition(position);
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
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = c->anchoredPosition() + delta * m_ScrollSensitivity;
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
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
    Vec2 offset = CalculateOffset({});
    if (!m_Dragging && dt > 0 && (offset.SqrMagnitude() > 0 || m_Velocity.SqrMagnitude() > 0)) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (m_MovementType == MovementType::Elastic && offset[a] != 0) {
                float speed = m_Velocity[a];
                position[a] = Hostrun::SmoothDamp(position[a], position[a] + offset[a], speed, m_Elasticity, -1, dt);
                m_Velocity[a] = speed;
            } else if (m_Inertia) {
                m_Velocity[a] *= std::pow(m_DecelerationRate, dt);
                if (std::fabs(m_Velocity[a]) < 1) m_Velocity[a] = 0;
                position[a] += m_Velocity[a] * dt;
            } else {
                m_Velocity[a] = 0;
            }
        }
        if (m_Velocity.SqrMagnitude() > 0 && m_MovementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        Vec2 now = (c->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Hostrun::Lerp(m_Velocity, now, dt * 10);
    }
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        c->anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged(Vec2{NormalizedOnAxis(0), NormalizedOnAxis(1)});
        UpdatePrevData();
    }
}

void LoopScrollRect::UpdatePrevData() {
    if (RectTransform* c = m_Content.get()) m_PrevPosition = c->anchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// Layout -----------------------------------------------------------------------

void LoopScrollRect::SetDirty() {
    if (isActiveAndEnabled()) Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

void LoopScrollRect::SetDirtyCaching() {
    if (!isActiveAndEnabled()) return;
    // The next pass refreshes the cached data before it lays out.
    m_HasRebuiltLayout = false;
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

void LoopScrollRect::EnsureLayoutHasRebuilt() {
    if (m_HasRebuiltLayout) return;
    UpdateCachedData();
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
    Hostrun::Canvas::ForceUpdateCanvases();
    LayoutComplete();
}

void LoopScrollRect::LayoutComplete() {
    UpdateBounds(true);
    UpdateScrollbars({});
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

void LoopScrollRect::UpdateCachedData() {
    Scenit* self = scenit();
    RectTransform* view = viewRect();
    Scrollbar* h = m_HorizontalScrollbar.get();
    Scrollbar* v = m_VerticalScrollbar.get();
    m_HorizontalScrollbarRect = h ? RectTransform::Of(h->scenit()) : nullptr;
    m_VerticalScrollbarRect = v ? RectTransform::Of(v->scenit()) : nullptr;
    bool viewIsChild = view && view->scenit()->parent() == self;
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
        view->SetAnchors({0, 0}, {1, 1});
        view->SetSizeDelta({0, 0});
        view->SetAnchoredPosition({0, 0});
        rebuild();
    }
    if (m_VSliderExpand && vScrollingNeeded()) {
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
    UpdateScrollbarLayout();
    m_ViewBounds = ViewRectBounds();
    m_ContentBounds = GetBounds();
}

void LoopScrollRect::UpdateScrollbarLayout() {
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
        float size = 1;
        if (contentSize > 0 && totalCount >= 1)
            size = Hostrun::Clamp01((m_ViewBounds.size()[axis] - std::fabs(offset[axis])) / contentSize *
                                    static_cast<float>(itemTypeEnd - itemTypeStart) / static_cast<float>(totalCount));
        bar->SetSize(size);
        // The bar's own event brings the value back; the cache stops it there.
        m_CacheScrollBarValue = Hostrun::Clamp01(NormalizedOnAxis(axis));
        bar->SetValue(m_CacheScrollBarValue);
    };
    update(m_HorizontalScrollbar.get(), 0);
    update(m_VerticalScrollbar.get(), 1);
}

void LoopScrollRect::UpdateScrollbarVisibility() {
    auto show = [](Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        if (!bar || visibility == ScrollbarVisibility::Permanent) return;
        if (bar->scenit()->activeSelf() != needed) bar->scenit()->SetActive(needed);
    };
    show(m_HorizontalScrollbar.get(), m_HorizontalScrollbarVisibility, hScrollingNeeded());
    show(m_VerticalScrollbar.get(), m_VerticalScrollbarVisibility, vScrollingNeeded());
}

void LoopScrollRect::Listen(bool on) {
    Hostrun::Handle<LoopScrollRect> self(this);
    if (Scrollbar* h = m_HorizontalScrollbar.get()) {
        if (m_HToken) h->onValueChanged.Remove(m_HToken);
        m_HToken = on ? h->onValueChanged.Add([self](float v) {
            if (LoopScrollRect* s = self.get()) s->SetHorizontalNormalizedPosition(v);
        })
                      : 0;
    }
    if (Scrollbar* v = m_VerticalScrollbar.get()) {
        if (m_VToken) v->onValueChanged.Remove(m_VToken);
        m_VToken = on ? v->onValueChanged.Add([self](float x) {
            if (LoopScrollRect* s = self.get()) s->SetVerticalNormalizedPosition(x);
        })
                      : 0;
    }
}

void LoopScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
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
    SetDirtyCaching();
}

void LoopScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
    m_VerticalScrollbarVisibility = v;
    SetDirtyCaching();
}

void LoopScrollRect::SetHorizontalScrollbarSpacing(float s) {
    m_HorizontalScrollbarSpacing = s;
    SetDirty();
}

void LoopScrollRect::SetVerticalScrollbarSpacing(float s) {
    m_VerticalScrollbarSpacing = s;
    SetDirty();
}

// Lifetime ---------------------------------------------------------------------

void LoopScrollRect::OnCreated() {
    Scenit* self = scenit();
    Fields::ResolveInto(m_PrefabScenit, self, m_PrefabPath);
    Fields::ResolveInto(m_Content, self, m_ContentPath);
    Fields::ResolveInto(m_Viewport, self, m_ViewportPath);
    Fields::ResolveInto(m_HorizontalScrollbar, self, m_HBarPath);
    Fields::ResolveInto(m_VerticalScrollbar, self, m_VBarPath);
}

void LoopScrollRect::OnEnabled() {
    Listen(true);
    SetDirtyCaching();
}

void LoopScrollRect::OnDisabled() {
    Listen(false);
    m_HasRebuiltLayout = false;
    m_Velocity = {};
    m_Dragging = false;
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

void LoopScrollRect::OnDestroyed() {
    if (m_PoolGroup) m_PoolGroup->RemoveAllPool(false);
    m_PoolGroup.reset();
}

void LoopScrollRect::Read(const nlohmann::json& j) {
    Fields::Read(j, "prefab", m_PrefabPath);
    Fields::Read(j, "content", m_ContentPath);
    Fields::Read(j, "viewport", m_ViewportPath);
    Fields::Read(j, "horizontalScrollbar", m_HBarPath);
    Fields::Read(j, "verticalScrollbar", m_VBarPath);
    Fields::Read(j, "totalCount", totalCount);
    Fields::Read(j, "threshold", threshold);
    Fields::Read(j, "reverseDirection", reverseDirection);
    Fields::Read(j, "rubberScale", rubberScale);
    Fields::ReadEnum(j, "direction", m_Direction,
                     {{"kVertical", eDirection::kVertical}, {"kHorizontal", eDirection::kHorizontal}});
    Fields::Read(j, "horizontal", m_Horizontal);
    Fields::Read(j, "vertical", m_Vertical);
    Fields::ReadEnum(j, "movementType", m_MovementType,
                     {{"Unrestricted", MovementType::Unrestricted},
                      {"Elastic", MovementType::Elastic},
                      {"Clamped", MovementType::Clamped}});
    Fields::Read(j, "elasticity", m_Elasticity);
    Fields::Read(j, "inertia", m_Inertia);
    Fields::Read(j, "decelerationRate", m_DecelerationRate);
    Fields::Read(j, "scrollSensitivity", m_ScrollSensitivity);
    auto visibility = [&](const char* key, ScrollbarVisibility& v) {
        Fields::ReadEnum(j, key, v,
                         {{"Permanent", ScrollbarVisibility::Permanent},
                          {"AutoHide", ScrollbarVisibility::AutoHide},
                          {"AutoHideAndExpandViewport", ScrollbarVisibility::AutoHideAndExpandViewport}});
    };
    visibility("horizontalScrollbarVisibility", m_HorizontalScrollbarVisibility);
    visibility("verticalScrollbarVisibility", m_VerticalScrollbarVisibility);
    Fields::Read(j, "horizontalScrollbarSpacing", m_HorizontalScrollbarSpacing);
    Fields::Read(j, "verticalScrollbarSpacing", m_VerticalScrollbarSpacing);
}

void LoopScrollRect::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_PrefabScenit, map);
    Hostrun::RemapHandle(m_Content, map);
    Hostrun::RemapHandle(m_Viewport, map);
    Hostrun::RemapHandle(m_HorizontalScrollbar, map);
    Hostrun::RemapHandle(m_VerticalScrollbar, map);
}

// ListView ---------------------------------------------------------------------

void ListView::OnCreated() {
    LoopScrollRect::OnCreated();
    RectTransform* c = content();
    GridLayoutGroup* grid = c ? c->scenit()->GetBehaviour<GridLayoutGroup>() : nullptr;
    if (m_Direction == eDirection::kHorizontal) {
        m_DirectionSign = 1;
        if (grid && grid->constraint != GridLayoutGroup::Constraint::FixedRowCount)
            Log::e("[Horizontal Mode ListView] unsupported GridLayoutGroup constraint");
    } else {
        m_DirectionSign = -1;
        if (grid && grid->constraint != GridLayoutGroup::Constraint::FixedColumnCount)
            Log::e("[Vertical Mode ListView] unsupported GridLayoutGroup constraint");
    }
}

float ListView::GetSize(RectTransform* cell) {
    float size = contentSpacing();
    GridLayoutGroup* grid = gridLayout();
    if (m_Direction == eDirection::kHorizontal)
        size += grid ? grid->cellSize.x : (cell ? Hostrun::Layout::PreferredWidth(*cell) : 0);
    else
        size += grid ? grid->cellSize.y : (cell ? Hostrun::Layout::PreferredHeight(*cell) : 0);
    return size;
}

float ListView::GetDimension(Vec2 vector) { return m_Direction == eDirection::kHorizontal ? vector.x : vector.y; }

Vec2 ListView::GetVector(float value) {
    m_TempVector = m_Direction == eDirection::kHorizontal ? Vec2{-value, 0} : Vec2{0, value};
    return m_TempVector;
}

bool ListView::UpdateItems(const Bounds& view, const Bounds& content) {
    const int startBefore = itemTypeStart, endBefore = itemTypeEnd;
    auto grown = [this](float size) {
        if (size > threshold) threshold = size * 1.1f;
    };
    if (m_Direction == eDirection::kVertical) {
        if (view.min.y < content.min.y + 1)
            grown(NewItemAtEnd());
        else if (view.min.y > content.min.y + threshold)
            DeleteItemAtEnd();
        if (view.max.y > content.max.y - 1)
            grown(NewItemAtStart());
        else if (view.max.y < content.max.y - threshold)
            DeleteItemAtStart();
    } else {
        if (view.max.x > content.max.x)
            grown(NewItemAtEnd());
        else if (view.max.x < content.max.x - threshold)
            DeleteItemAtEnd();
        if (view.min.x < content.min.x)
            grown(NewItemAtStart());
        else if (view.min.x > content.min.x + threshold)
            DeleteItemAtStart();
    }
    return itemTypeStart != startBefore || itemTypeEnd != endBefore;
}

}  // namespace Ostra
