#pragma once
// Recycling list views over the engine's scroll view: `lstCount` data items,
// but only as many cell objects as the view shows plus a margin. Cells are
// copies of one item template under a content rectangle; when scrolling
// brings new indexes into view, cells that left the view are handed to them
// and the caller's renderer fills them. The base owns the recycling, the
// click test, the progress report and the snapping; subclasses give the
// layout (ListViews.h).
//
// What a caller must know:
// - Nothing happens before the first SetDataCount, which sets the list up.
// - The renderer is called only when an index enters the view: after a data
//   change call SetDataCount (it re-renders every cell), not ForceUpdateList.
// - Cells are never destroyed by the list; their number grows to the largest
//   count the view needed.
// - Snapping tweens the scroll view's normalized position (0 at the bottom or
//   left, 1 at the top or right) on the tween runtime's default clock, so for
//   a vertical list a target of 0 shows the end of the list.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/lists/ListLayout.h"
#include "framework/ui/lists/ScrollSnap.h"
#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

// On an item template: the item's size, by default its rectangle's.
class IUListItemView : public Hostrun::Behaviour {
public:
    IUListItemView() = default;
    IUListItemView(const IUListItemView& other) : Behaviour(other) {}

    Hostrun::RectTransform* rectTransform();
    // The size of item `index` (-1 asks for the template's); the base ignores
    // the index.
    virtual Hostrun::Vec2 GetItemSize(int index);

private:
    Hostrun::Handle<Hostrun::RectTransform> m_RectTransform;
};

class UListItemView : public IUListItemView {};

// One cell: its object, its rectangle and the data index it shows (negative:
// free).
class CellHandler {
public:
    explicit CellHandler(Hostrun::Scenit* obj);

    int dataIndex() const { return m_DataIndex; }
    void dataIndex(int index) { m_DataIndex = index; }
    Hostrun::RectTransform* root() const { return m_Root.get(); }
    Hostrun::Scenit* handlerObject() const { return m_HandlerObject.get(); }
    void handlerObjcet(Hostrun::Scenit* obj);

    // Anchors and pivot to the middle, at `position` from the content's
    // centre, scale 1.
    void UpdatePosition(Hostrun::Vec2 position);
    // Active exactly while it shows an index.
    void UpdateActivityState() { ChangeScenitState(m_DataIndex >= 0); }
    void ChangeScenitState(bool state);

private:
    Hostrun::Handle<Hostrun::Scenit> m_HandlerObject;
    Hostrun::Handle<Hostrun::RectTransform> m_Root;
    int m_DataIndex = -1;
};

class IUListView : public Hostrun::Behaviour,
                   public Hostrun::IPointerClickHandler,
                   public Hostrun::IBeginDragHandler,
                   public Hostrun::IEndDragHandler {
public:
    // Fills the cell `root` for data index `index`.
    using CellRenderer = std::function<void(Hostrun::RectTransform* root, int index)>;

    IUListView() = default;
    // A copy takes the settings, not the cells: it sets itself up afresh.
    IUListView(const IUListView& other);

    // Settings (a template's). The scroll view is the one on the list's own
    // object unless set; without a content, set-up makes one.
    Hostrun::Handle<Hostrun::Scenit> itemPrefab;
    Layout layout = Layout::Vertical;
    // Added to every item position (see each layout).
    Hostrun::Vec2 padding;
    // Gaps between items across (x) and down (y).
    Hostrun::Vec2 spacing;
    bool needMask = false;
    Hostrun::Handle<Hostrun::ScrollView> m_ScrollRect;
    Hostrun::Handle<Hostrun::RectTransform> content;
    Hostrun::Handle<Hostrun::RectTransform> viewPort;
    // The scroll view's top-left corner in screen pixels, as last computed;
    // with `leftTopCornerInit` the stored one is used instead.
    Hostrun::Vec2 leftTopCorner;
    bool leftTopCornerInit = false;

    void SetCellRenderer(CellRenderer renderer) { m_CellRenderer = std::move(renderer); }
    // Sets the list up the first time, then re-renders every cell.
    void SetDataCount(int count);
    // Renders only the indexes that came into view.
    void ForceUpdateList();
    // The root of the cell showing `index`, or null.
    Hostrun::RectTransform* GetCellRootByIndex(int index) const;
    int GetCurrentShowItemNum();
    static bool IsIntInRange(int v, int start, int end) { return start <= v && v < end; }
    Hostrun::Vec2 normalizedPosition() const;
    // The vertical normalized position to index / count, held in 0.001..0.999.
    void Jump2Index(int index);

    // Snapping: to the nearest whole step of 1 / (count - 1) at or near
    // `percent`, over 0.25 s. Lists of fewer than two items do not snap.
    void Move2Target(float percent);
    void MoveToTarget(float percent) { Move2Target(percent); }
    void MoveByIndex(int index) { Move2Target(m_Snap.cellPrecent() * static_cast<float>(index)); }
    void Move2Next();
    void Move2Pre();
    // Snap after every drag.
    bool autoAdjustPosition() const { return m_IsAutoAdjustPosition; }
    void autoAdjustPosition(bool on) { m_IsAutoAdjustPosition = on; }
    float cellPrecent() const { return m_Snap.cellPrecent(); }
    const Hostrun::Tween& adjustTween() const { return m_Snap.tween(); }

    bool initialized() const { return m_Initialized; }
    int lstCount() const { return m_LstCount; }
    int lastStartInex() const { return m_LastStartInex; }
    Hostrun::Vec2 scrollRectSize() const { return m_ScrollRectSize; }
    // Every cell ever made, in creation order.
    const std::vector<CellHandler>& cells() const { return m_CellHandlerList; }
    // The scroll view's top-left corner in screen pixels (see leftTopCorner).
    Hostrun::Vec2 GetLeftTopCorner();

    // Layout, given by each subclass.
    virtual int GetMaxShowItemNum() = 0;
    virtual Hostrun::Vec2 GetContentSize() = 0;
    // From the content's centre.
    virtual Hostrun::Vec2 GetItemAnchorPos(int index) = 0;
    virtual int GetStartIndex() = 0;
    // The index-addressed item objects beside the cells (made from the
    // template under `parent` as needed, activated when asked for).
    virtual Hostrun::Scenit* GetItemScenit(Hostrun::RectTransform* parent, int index) = 0;
    virtual void HideNonuseableItems() = 0;
    virtual Hostrun::Vec2 GetItemSize(int index) = 0;

    // Selects the item under the pointer (OnClick), if any.
    void OnPointerClick(Hostrun::PointerEventData& data) override;
    void OnBeginDrag(Hostrun::PointerEventData& data) override;
    void OnEndDrag(Hostrun::PointerEventData& data) override;
    void OnCreated() override;
    void OnDestroyed() override;
    // Fields: "itemPrefab", "scrollRect", "content", "viewPort" (paths),
    // "layout" ("Vertical", "Horizontal"), "padding", "spacing" [x, y],
    // "needMask", "autoAdjustPosition".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    // The base's part of the set-up; a subclass runs it first, then its own.
    virtual void Init();
    virtual void AdjustViewportSize(Hostrun::Vec2 /*contentSize*/) {}
    virtual void OnClick(int /*index*/) {}
    // (start + 1) / (count - shown + 2), held in 0..1, at every refresh.
    virtual void OnProgress(float /*progress*/) {}
    virtual int GetDataCount() { return m_LstCount; }

    // The item template's view, or null.
    IUListItemView* TemplateView() const;
    Hostrun::Vec2 ContentPosition() const;
    Hostrun::Vec2 ContentSize() const;
    // The item object at `index`, activated, or past the end a new copy of
    // the template under `parent`; and the item objects from `first` on put
    // to sleep.
    Hostrun::Scenit* ItemScenitAt(Hostrun::RectTransform* parent, int index);
    void HideItemsFrom(int first);

    std::vector<Hostrun::Handle<Hostrun::Scenit>> lstItems;

private:
    void RefreshListView();
    void OnScrolled();
    CellHandler& FreeCell();

    bool m_Initialized = false;
    Hostrun::Vec2 m_ScrollRectSize;
    int m_LastStartInex = -1;
    int m_LstCount = 0;
    std::vector<CellHandler> m_CellHandlerList;
    CellRenderer m_CellRenderer;
    int m_PreDataIndexMin = 0, m_PreDataIndexMax = 0;
    ScrollSnap m_Snap;
    bool m_IsAutoAdjustPosition = false;
    Hostrun::ListenerToken m_ScrollToken = 0;
    std::string m_ItemPrefabPath, m_ScrollRectPath, m_ContentPath, m_ViewPortPath;
};

}  // namespace Ostra
