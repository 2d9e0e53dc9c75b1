/*
 * Keeps a window of data indexes bound to reusable cells. SetDataCount runs Init once, forgets the
 * old window and refreshes; later scroll events refresh only when the subclass reports a new start
 * index. A refresh sizes the content, frees cells outside the window, binds the entering indexes
 * and stores the window for the next comparison. The cells' indexes and that stored window must
 * change together, or entries are skipped or drawn twice. Clicks are resolved from the same layout
 * functions that place the cells.
 */
#include "framework/ui/lists/IUListView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"

namespace Ostra {

using Hostrun::Canvas;
using Hostrun::Handle;
using Hostrun::RectTransform;
using Hostrun::RectUtility;
using Hostrun::Scenit;
using Hostrun::ScrollView;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace Fields = Hostrun::Fields;

namespace {
constexpr int kLayerUI = 5;
}  // namespace

// IUListItemView ---------------------------------------------------------------

RectTransform* IUListItemView::rectTransform() {
    // The copy constructor leaves this handle empty, so a cloned item finds its own rectangle here
    // instead of the template's.
    if (!m_RectTransform) m_RectTransform = RectTransform::Of(scenit());
    return m_RectTransform.get();
}

Vec2 IUListItemView::GetItemSize(int) {
    RectTransform* r = rectTransform();
    return r ? r->rect().size() : Vec2{};
}

// CellHandler ------------------------------------------------------------------

CellHandler::CellHandler(Scenit* obj) { handlerObjcet(obj); }

void CellHandler::handlerObjcet(Scenit* obj) {
    m_HandlerObject = obj;
    m_Root = RectTransform::Of(obj);
}

void CellHandler::UpdatePosition(Vec2 position) {
    RectTransform* r = m_Root.get();
    if (!r) return;
    // Anchors and pivot go first because the anchored position is measured from them.
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(position);
    r->scenit()->SetLocalScale({1, 1, 1});
}

void CellHandler::ChangeScenitState(bool state) {
    Scenit* s = m_HandlerObject.get();
    if (s && s->activeSelf() != state) s->SetActive(state);
}

// IUListView -------------------------------------------------------------------

IUListView::IUListView(const IUListView& o)
    : Behaviour(o),
      IPointerClickHandler(o),
      IBeginDragHandler(o),
      IEndDragHandler(o),
      itemPrefab(o.itemPrefab),
      layout(o.layout),
      padding(o.padding),
      spacing(o.spacing),
      needMask(o.needMask),
      m_ScrollRect(o.m_ScrollRect),
      content(o.content),
      viewPort(o.viewPort),
      leftTopCorner(o.leftTopCorner),
      leftTopCornerInit(o.leftTopCornerInit),
      m_IsAutoAdjustPosition(o.m_IsAutoAdjustPosition),
      m_ItemPrefabPath(o.m_ItemPrefabPath),
      m_ScrollRectPath(o.m_ScrollRectPath),
      m_ContentPath(o.m_ContentPath),
      m_ViewPortPath(o.m_ViewPortPath) {}

void IUListView::OnCreated() {
    // Read only stores paths; they become handles here, before Init looks for whatever is still
    // unset.
    Fields::ResolveInto(itemPrefab, scenit(), m_ItemPrefabPath);
    Fields::ResolveInto(m_ScrollRect, scenit(), m_ScrollRectPath);
    Fields::ResolveInto(content, scenit(), m_ContentPath);
    Fields::ResolveInto(viewPort, scenit(), m_ViewPortPath);
}

void IUListView::OnDestroyed() {
    if (ScrollView* scroll = m_ScrollRect.get(); scroll && m_ScrollToken) scroll->onValueChanged.Remove(m_ScrollToken);
    m_ScrollToken = 0;
    m_Snap.Stop();
}

IUListItemView* IUListView::TemplateView() const {
    Scenit* prefab = itemPrefab.get();
    return prefab ? prefab->GetBehaviour<IUListItemView>() : nullptr;
}

Vec2 IUListView::ContentPosition() const {
    RectTransform* c = content.get();
    return c ? c->anchoredPosition() : Vec2{};
}

Vec2 IUListView::ContentSize() const {
    RectTransform* c = content.get();
    return c ? c->rect().size() : Vec2{};
}

void IUListView::Init() {
    Scenit* self = scenit();
    if (!m_ScrollRect) m_ScrollRect = self->GetBehaviour<ScrollView>();
    m_CellHandlerList.clear();
    ScrollView* scroll = m_ScrollRect.get();
    // A copied list starts with token 0 and so registers its own listener; the check keeps a list
    // from registering twice.
    if (scroll && !m_ScrollToken) {
        m_ScrollToken = scroll->onValueChanged.Add(Hostrun::Guarded(this, [](IUListView& v, Vec2) { v.OnScrolled(); }));
    }
    if (scroll) {
        scroll->horizontal = layout == Layout::Horizontal;
        scroll->vertical = layout == Layout::Vertical;
    }
    if (!content) {
        Scenit* c = Scenit::Create("content", self);
        c->SetLayer(kLayerUI);
        content = c->AddBehaviour<RectTransform>();
    }
    RectTransform* c = content.get();
    // With pivot and anchors at the top left, position (0, 0) puts the content's corner on its
    // parent's, and a larger size grows right and down. The click test relies on this origin.
    c->SetPivot({0, 1});
    c->SetAnchors({0, 1}, {0, 1});
    c->SetAnchoredPosition({0, 0});
    Vec3 local = c->scenit()->localPosition();
    c->scenit()->SetLocalPosition({local.x, local.y, 0});
    c->scenit()->SetLocalScale({1, 1, 1});
    if (scroll) scroll->SetContent(c);
    RectTransform* own = scroll ? RectTransform::Of(scroll->scenit()) : RectTransform::Of(self);
    m_ScrollRectSize = own ? own->rect().size() : Vec2{};
    if (needMask) {
        // The mask needs an image to take its shape from, so one is added when absent. An image
        // already there is recoloured too; an alpha of 5/255, about 2 percent, leaves it barely
        // visible.
        auto* image = self->GetBehaviour<Hostrun::Image>();
        if (!image) image = self->AddBehaviour<Hostrun::Image>();
        image->SetColor({0, 0, 0, 5.f / 255});
        if (!self->GetBehaviour<Hostrun::Mask>()) self->AddBehaviour<Hostrun::Mask>();
    }
}

void IUListView::SetDataCount(int count) {
    if (!m_Initialized) {
        Init();
        m_Initialized = true;
    }
    m_Snap.SetCount(std::max(count, 0));
    // Freeing every cell and storing an inverted window (minimum above maximum) means no index
    // counts as already shown, so the refresh renders all visible ones again. The count must be
    // stored before that refresh, which uses it to bound the window.
    for (CellHandler& cell : m_CellHandlerList) cell.dataIndex(-1);
    m_PreDataIndexMin = INT_MAX;
    m_PreDataIndexMax = INT_MIN;
    m_LastStartInex = -1;
    m_LstCount = std::max(count, 0);
    RefreshListView();
}

void IUListView::ForceUpdateList() {
    if (!m_Initialized) return;
    RefreshListView();
    // Recording the start keeps the next scroll event at the same index from refreshing again.
    m_LastStartInex = GetStartIndex();
}

void IUListView::OnScrolled() {
    // Init attaches the listener before the initialized flag is set, so an event raised during
    // set-up is ignored here.
    if (!m_Initialized) return;
    int start = GetStartIndex();
    // Movement within one start index changes no cell, so most of the work is skipped while
    // scrolling.
    if (start >= 0 && start != m_LastStartInex) {
        RefreshListView();
        m_LastStartInex = start;
    }
}

CellHandler& IUListView::FreeCell() {
    // A cell whose object has been destroyed is passed over. The template and content must exist
    // when this is called, and the returned reference holds only until the next call, which may
    // grow the vector.
    for (CellHandler& cell : m_CellHandlerList)
        if (cell.dataIndex() < 0 && cell.handlerObject()) return cell;
    Scenit* copy = Scenit::Instantiate(*itemPrefab.get(), content->scenit());
    m_CellHandlerList.emplace_back(copy);
    return m_CellHandlerList.back();
}

void IUListView::RefreshListView() {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 size = GetContentSize();
    AdjustViewportSize(size);
    c->SetSizeDelta(size);

    int start = GetStartIndex();
    // The count uses the start before it is clamped. With 20 items and room for 6, a start of 17
    // gives min(6, 3) = 3 and an end of 20; a start of 25 gives -5, which becomes an empty window.
    int count = std::min(GetMaxShowItemNum(), m_LstCount - start);
    start = std::max(start, 0);
    int end = start + std::max(count, 0);
    // Cells leaving the window are freed before new indexes are bound, so they can be reused at
    // once instead of making copies.
    for (CellHandler& cell : m_CellHandlerList)
        if (!IsIntInRange(cell.dataIndex(), start, end)) cell.dataIndex(-1);
    for (int i = start; i < end && i < m_LstCount; ++i) {
        // Indexes from the previous window keep their cell and are not rendered again. Going from
        // 3..8 to 5..10 frees 3 and 4, skips 5 to 8 and renders 9 and 10.
        if (i >= m_PreDataIndexMin && i <= m_PreDataIndexMax) continue;
        // Without a template there is nothing to show the index with.
        if (!itemPrefab) break;
        CellHandler& cell = FreeCell();
        cell.dataIndex(i);
        cell.UpdatePosition(GetItemAnchorPos(i));
        if (m_CellRenderer) m_CellRenderer(cell.root(), i);
    }
    m_PreDataIndexMin = start;
    // An empty window stores a maximum one below its minimum, so it matches no index next time.
    m_PreDataIndexMax = end - 1;
    // Activity is settled once at the end, so a cell freed and reused in the same pass is never
    // switched off, and a sleeping one is filled before it wakes.
    for (CellHandler& cell : m_CellHandlerList) cell.UpdateActivityState();
    // With 20 items and 6 shown the divisor is 16: start 0 reports 0.0625 and start 14 reports
    // 0.9375. The lower bound of 1 covers lists much shorter than the view.
    OnProgress(Hostrun::Clamp01(static_cast<float>(start + 1) /
                                static_cast<float>(std::max(GetDataCount() - GetMaxShowItemNum() + 2, 1))));
}

RectTransform* IUListView::GetCellRootByIndex(int index) const {
    // Free cells hold -1, so the sign check keeps a request for -1 from returning one of them.
    for (const CellHandler& cell : m_CellHandlerList)
        if (cell.dataIndex() == index && index >= 0) return cell.root();
    return nullptr;
}

int IUListView::GetCurrentShowItemNum() { return std::min(GetMaxShowItemNum(), m_LstCount - GetStartIndex()); }

Vec2 IUListView::normalizedPosition() const {
    ScrollView* scroll = m_ScrollRect.get();
    return scroll ? scroll->normalizedPosition() : Vec2{};
}

void IUListView::Jump2Index(int index) {
    ScrollView* scroll = m_ScrollRect.get();
    if (!scroll) return;
    // An empty list counts as one item: no division by zero.
    float position = static_cast<float>(index) / static_cast<float>(std::max(GetDataCount(), 1));
    scroll->SetNormalizedPosition(Hostrun::Clamp(position, 0.001f, 0.999f), 1);
}

void IUListView::Move2Target(float percent) { m_Snap.Move2Target(m_ScrollRect.get(), layout, percent); }
void IUListView::Move2Next() { m_Snap.Move2Step(m_ScrollRect.get(), layout, 1); }
void IUListView::Move2Pre() { m_Snap.Move2Step(m_ScrollRect.get(), layout, -1); }

Vec2 IUListView::GetLeftTopCorner() {
    // Unless the caller has fixed the corner, it is computed anew on each call and so follows a
    // list that moves.
    if (leftTopCornerInit) return leftTopCorner;
    ScrollView* scroll = m_ScrollRect.get();
    RectTransform* r = RectTransform::Of(scroll ? scroll->scenit() : scenit());
    if (!r) return leftTopCorner;
    Vec3 corner = r->WorldCorners()[1];
    Canvas* canvas = Canvas::Of(scenit());
    // An overlay canvas has no camera to project through; the corner's world x and y are then
    // already pixels.
    const Hostrun::Camera* camera =
        canvas && canvas->renderMode != Hostrun::RenderMode::Overlay ? canvas->rootCanvas()->worldCamera() : nullptr;
    leftTopCorner = camera ? RectUtility::WorldToScreenPoint(camera, corner) : Vec2{corner.x, corner.y};
    return leftTopCorner;
}

void IUListView::OnPointerClick(Hostrun::PointerEventData& data) {
    if (!m_Initialized) return;
    ScrollView* scroll = m_ScrollRect.get();
    RectTransform* own = RectTransform::Of(scroll ? scroll->scenit() : scenit());
    if (!own) return;
    // The screen points in the list's own units, so a scaled canvas still
    // hits what it shows; over an unscaled screen canvas they are pixels.
    Canvas* canvas = Canvas::Of(scenit());
    const Hostrun::Camera* camera = canvas ? canvas->eventCamera() : nullptr;
    Vec2 p, s;
    if (!RectUtility::ScreenPointToLocalPointInRectangle(*own, data.position, camera, p) ||
        !RectUtility::ScreenPointToLocalPointInRectangle(*own, GetLeftTopCorner(), camera, s))
        return;
    Vec2 c = ContentPosition(), size = ContentSize();
    int start = GetStartIndex();
    int shown = GetCurrentShowItemNum();
    for (int i = 0; i < shown; ++i) {
        // A negative start means the window begins at item 0, as in the refresh.
        int index = start < 0 ? i : start + i;
        Vec2 a = GetItemAnchorPos(index), z = GetItemSize(index);
        // Pointer minus list corner minus content position is the offset from the content's top
        // left; half the content size moves it to the centre, with y pointing up. For p.y 90, s.y
        // 150, c.y 40 and height 800 this gives 300, so an item centred at 300 is hit. Edges count
        // as inside, and the lowest index wins a shared edge.
        if (std::fabs(p.x - s.x - c.x - size.x / 2 - a.x) <= z.x / 2 &&
            std::fabs(p.y - s.y - c.y + size.y / 2 - a.y) <= z.y / 2) {
            OnClick(index);
            return;
        }
    }
}

// A running snap is stopped so that it does not pull against the drag.
void IUListView::OnBeginDrag(Hostrun::PointerEventData&) { m_Snap.Stop(); }

void IUListView::OnEndDrag(Hostrun::PointerEventData&) {
    if (m_IsAutoAdjustPosition) Move2Target(ScrollSnap::Along(m_ScrollRect.get(), layout));
}

Scenit* IUListView::ItemScenitAt(RectTransform* parent, int index) {
    if (index >= 0 && static_cast<size_t>(index) < lstItems.size()) {
        Scenit* s = lstItems[static_cast<size_t>(index)].get();
        if (s && !s->activeSelf()) s->SetActive(true);
        return s;
    }
    Scenit* prefab = itemPrefab.get();
    if (!prefab) return nullptr;
    // One copy is appended however far past the end the index lies: with 3 objects, asking for 7
    // fills slot 3. Slot and index agree only when indexes are requested in order.
    Scenit* copy = Scenit::Instantiate(*prefab, parent ? parent->scenit() : nullptr);
    lstItems.emplace_back(copy);
    return copy;
}

void IUListView::HideItemsFrom(int first) {
    // The clamp comes before the cast because a negative value would turn into a huge unsigned one
    // and hide nothing.
    for (size_t i = static_cast<size_t>(std::max(first, 0)); i < lstItems.size(); ++i)
        if (Scenit* s = lstItems[i].get()) s->SetActive(false);
}

void IUListView::Read(const nlohmann::json& j) {
    Fields::Read(j, "itemPrefab", m_ItemPrefabPath);
    Fields::Read(j, "scrollRect", m_ScrollRectPath);
    Fields::Read(j, "content", m_ContentPath);
    Fields::Read(j, "viewPort", m_ViewPortPath);
    Fields::ReadEnum(j, "layout", layout, {{"Vertical", Layout::Vertical}, {"Horizontal", Layout::Horizontal}});
    Fields::Read(j, "padding", padding);
    Fields::Read(j, "spacing", spacing);
    Fields::Read(j, "needMask", needMask);
    Fields::Read(j, "autoAdjustPosition", m_IsAutoAdjustPosition);
}

void IUListView::RemapReferences(const Hostrun::CloneMap& map) {
    // The copy constructor copies these handles as they are, so a clone's must be mapped from the
    // template's objects to its own.
    Hostrun::RemapHandle(itemPrefab, map);
    Hostrun::RemapHandle(m_ScrollRect, map);
    Hostrun::RemapHandle(content, map);
    Hostrun::RemapHandle(viewPort, map);
}

}  // namespace Ostra
