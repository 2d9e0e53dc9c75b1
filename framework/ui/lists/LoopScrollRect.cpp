// The looping scroll view's set-up, bounds, layout passes and lifetime, and
// its one subclass. By concept, the rest: the recycling in
// LoopScrollRectCells.cpp, dragging and inertia in LoopScrollRectMotion.cpp,
// positions and scrollbars in LoopScrollRectScrollbars.cpp.
#include "framework/ui/lists/LoopScrollRect.h"

#include <algorithm>
#include <limits>

#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

using Hostrun::GridLayoutGroup;
using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace Fields = Hostrun::Fields;

// Copies the settings, the references and the paths read from JSON, but not the run-time state:
// velocity, drag flag, cell pool, bounds and the rebuilt flag start afresh in the copy. The bases
// are listed because a hand-written copy constructor would otherwise default-construct them. A new
// setting has to be added here too, or clones lose it. The copied handles still point at the
// source's objects until RemapReferences runs.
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

// Without a viewport the view is this object's own rectangle. The result is null if it has none
// either, which the bounds methods check.
RectTransform* LoopScrollRect::viewRect() const {
    if (RectTransform* v = m_Viewport.get()) return v;
    return RectTransform::Of(scenit());
}

// Bounds -----------------------------------------------------------------------

LoopScrollRect::Bounds LoopScrollRect::ViewRectBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Hostrun::Rect r = v->rect();
    return {r.min(), r.max()};
}

// The content's corners are brought into the view's local space, the space of ViewRectBounds, so
// that the two boxes can be compared edge by edge whatever the parents' scale or position.
LoopScrollRect::Bounds LoopScrollRect::GetBounds() const {
    RectTransform* c = m_Content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    constexpr float kBig = std::numeric_limits<float>::max();
    // Starts inside out, so that the first corner replaces both limits. The upper one starts from
    // -max, since the float minimum in numeric_limits is the smallest positive value.
    Vec2 lo{kBig, kBig}, hi{-kBig, -kBig};
    for (Vec3 corner : c->WorldCorners()) {
        Vec3 p = v->scenit()->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi};
}

// Measures the view and the content first and then, if asked, updates the cells. The size and
// centre are read after that step, so the padding below works on the bounds it leaves behind.
// Without content it stops early with empty content bounds.
void LoopScrollRect::UpdateBounds(bool updateItems) {
    m_ViewBounds = ViewRectBounds();
    m_ContentBounds = GetBounds();
    RectTransform* c = m_Content.get();
    if (!c) return;
    if (updateItems) UpdateHeldCells();
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vec2 size = m_ContentBounds.size(), centre = m_ContentBounds.center();
    Vec2 excess = m_ViewBounds.size() - size;
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // Shifts the centre so that the edge the pivot stands on stays put. Content of 300 in
            // a view of 500 with pivot y 1 has an excess of 200: the centre goes down by 200 x 0.5
            // = 100 and the height becomes 500, so the top remains where it was.
            centre[a] -= excess[a] * (c->pivot()[a] - 0.5f);
            size[a] = m_ViewBounds.size()[a];
        }
    m_ContentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Layout -----------------------------------------------------------------------

void LoopScrollRect::SetDirty() {
    // An inactive view is skipped; OnEnabled marks it when it comes back.
    if (isActiveAndEnabled()) Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

void LoopScrollRect::SetDirtyCaching() {
    if (!isActiveAndEnabled()) return;
    // The next pass refreshes the cached data before it lays out.
    m_HasRebuiltLayout = false;
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

// Brings the layout up to date at once for callers that need valid bounds now. The order matters:
// the cached data is refreshed before the rebuild is marked, the forced canvas update carries the
// rebuild out, and LayoutComplete then measures the result. Once the flag is set, further calls
// return immediately, until SetDirtyCaching or OnDisabled clears it.
void LoopScrollRect::EnsureLayoutHasRebuilt() {
    if (m_HasRebuiltLayout) return;
    UpdateCachedData();
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
    Hostrun::Canvas::ForceUpdateCanvases();
    LayoutComplete();
}

// The scrollbars and the stored previous data follow the bounds, so UpdateBounds comes first. The
// flag is set last, when the state it vouches for is in place.
void LoopScrollRect::LayoutComplete() {
    UpdateBounds(true);
    UpdateScrollbars({});
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Lifetime ---------------------------------------------------------------------

void LoopScrollRect::OnCreated() {
    // Read has stored just the paths; here they become handles, looked up from this object. This
    // waits until creation because the children a path names need not exist while the fields are
    // being read.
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

// Clears the velocity and the drag, so that the view does not glide on or believe itself held when
// it is enabled again. The rebuild is marked directly, because SetDirty ignores a view that is not
// active and enabled.
void LoopScrollRect::OnDisabled() {
    Listen(false);
    m_HasRebuiltLayout = false;
    m_Velocity = {};
    m_Dragging = false;
    Hostrun::Layout::MarkForRebuild(RectTransform::Of(scenit()));
}

void LoopScrollRect::OnDestroyed() {
    // The pool may never have been made, hence the check; it is told to drop its pools before it
    // is released.
    if (m_PoolGroup) m_PoolGroup->RemoveAllPool(false);
    m_PoolGroup.reset();
}

// The first five fields are paths that OnCreated resolves later. The others go straight into their
// members, the enums by their names.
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

// After a clone the handles taken over by the copy constructor point into the source. Those whose
// targets were cloned with it are moved to the copies, so a cloned list fills its own content and
// not the source's.
void LoopScrollRect::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_PrefabScenit, map);
    Hostrun::RemapHandle(m_Content, map);
    Hostrun::RemapHandle(m_Viewport, map);
    Hostrun::RemapHandle(m_HorizontalScrollbar, map);
    Hostrun::RemapHandle(m_VerticalScrollbar, map);
}

// ListView ---------------------------------------------------------------------

void ListView::OnCreated() {
    // The base has to run first, as it resolves the content whose grid is examined here.
    LoopScrollRect::OnCreated();
    RectTransform* c = content();
    GridLayoutGroup* grid = c ? c->scenit()->GetBehaviour<GridLayoutGroup>() : nullptr;
    if (m_Direction == eDirection::kHorizontal) {
        m_DirectionSign = 1;
        if (grid && grid->constraint != GridLayoutGroup::Constraint::FixedRowCount)
            Log::e("[Horizontal Mode ListView] unsupported GridLayoutGroup constraint");
    } else {
        // The sign follows from the direction and is not read from JSON, so it has to be set
        // before the view scrolls. A grid with another constraint is reported, but the list
        // carries on with it.
        m_DirectionSign = -1;
        if (grid && grid->constraint != GridLayoutGroup::Constraint::FixedColumnCount)
            Log::e("[Vertical Mode ListView] unsupported GridLayoutGroup constraint");
    }
}

// The length one row or column takes along the scrolling axis, with its spacing. A grid gives the
// same cell size to all its cells, so the cell is not consulted; otherwise its preferred size
// counts, and a null cell adds just the spacing.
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

// Turns a distance along the list into a movement of the content: up for a vertical list, left and
// therefore negative for a horizontal one.
Vec2 ListView::GetVector(float value) {
    m_TempVector = m_Direction == eDirection::kHorizontal ? Vec2{-value, 0} : Vec2{0, value};
    return m_TempVector;
}

// Compares the edges of view and content and adds or removes at most once at either end. In a
// vertical list y grows upwards, so the end of the data is at min.y and its start at max.y; in a
// horizontal one the end is at max.x. The result says whether the index range changed.
bool ListView::UpdateItems(const Bounds& view, const Bounds& content) {
    const int startBefore = itemTypeStart, endBefore = itemTypeEnd;
    auto grown = [this](float size) {
        // Keeps the removal threshold above the size just added, or the new cells would be removed
        // again at once. With a threshold of 50 and a row of 100 it becomes 110; the row reaches
        // less than 101 beyond the view, so it stays.
        if (size > threshold) threshold = size * 1.1f;
    };
    if (m_Direction == eDirection::kVertical) {
        // The one unit of slack makes content that ends level with the view take another row, so
        // the next one is ready before scrolling uncovers the edge.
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
