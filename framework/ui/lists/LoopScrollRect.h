#pragma once
// A scroll view for long or endless lists whose content holds only the cells
// near the view: as the content moves, cells are added on the side coming
// into view and returned on the side leaving it, each from a pool per
// template and filled by `cellUpdateDelegate` with its item index. Around the
// recycling it is a whole scroll view: dragging with rubber-band resistance,
// three movement types, elastic return, inertia, the scroll wheel, two
// scrollbars with visibility modes, and a value-changed event.
//
// What a caller must know:
// - `totalCount` 0 or more is a finite list; negative is endless, with
//   indexes below 0 before item 0. The children of the content are the cells
//   of items [itemTypeStart, itemTypeEnd), in order.
// - At every bounds update (every frame, every drag or wheel step, every
//   position set) rows are added and returned at both ends until the cells
//   held are the ones the view needs, however far the content moved since the
//   last update. RefillCells leaves the content empty; the next update fills
//   the view.
// - Only the list's own ends hold the content back (the rubber band, the
//   clamp, the elastic return): an end of the cells held is no edge while the
//   list has items beyond it, so a fast drag or fling runs on through the list.
// - All motion runs on real time (it moves at time scale 0), after every
//   OnFrame.
// - Normalized positions count over the whole list, not only the cells held:
//   horizontally 0 at the start (left); vertically 0 at the top.
// - The content is expected as the viewport's child, laid out by a row,
//   column or grid layout group with a content-size fitter (a template's).
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/layout/Layout.h"
#include "platform/layout/LayoutGroups.h"
#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "framework/core/pools/ScenitPool.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/Slider.h"

namespace Ostra {

class LoopScrollRect : public Hostrun::Behaviour,
                       public Hostrun::IInitializePotentialDragHandler,
                       public Hostrun::IBeginDragHandler,
                       public Hostrun::IDragHandler,
                       public Hostrun::IEndDragHandler,
                       public Hostrun::IScrollHandler,
                       public Hostrun::ILayoutElement,
                       public Hostrun::ILayoutGroup,
                       public Hostrun::IRectChangeListener {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
    enum class eDirection { kVertical = 0, kHorizontal = 1 };

    // Item index -> the pool name and template of its cell.
    using CellPrefabDelegate = std::function<void(int index, std::string& poolName, Hostrun::Scenit*& prefab)>;
    // Fills a cell for an item index.
    using CellUpdateDelegate = std::function<void(Hostrun::RectTransform* cell, int index)>;
    using ScrollRectEvent = Hostrun::Signal<Hostrun::Vec2>;

    // The strategy of the cells' pools (the UI's, which moves pooled cells to
    // the hidden layer); null: the default, which puts them to sleep.
    static void SetCellPoolStrategy(IScenitPoolStrategy* strategy) { s_CellPoolStrategy = strategy; }
    static IScenitPoolStrategy* cellPoolStrategy() { return s_CellPoolStrategy; }

    LoopScrollRect() = default;
    // A copy takes the settings, not the cells, pools or listeners.
    LoopScrollRect(const LoopScrollRect& other);
    ~LoopScrollRect() override;

    // The cell template without `cellPrefabDelegate` (pool "abs").
    Hostrun::Handle<Hostrun::Scenit> m_PrefabScenit;
    CellPrefabDelegate cellPrefabDelegate;
    CellUpdateDelegate cellUpdateDelegate;
    int totalCount = 0;
    // Slack in units before cells are returned; grows to 1.1 x the largest
    // row added.
    float threshold = 100;
    // Items run from the far end.
    bool reverseDirection = false;
    float rubberScale = 1;
    int itemTypeStart = 0;
    int itemTypeEnd = 0;

    // Restarts the list at item `offset` (from the far end with
    // `reverseDirection`), the content back at 0 on the list's axis.
    void RefillCells(int offset = 0);
    // Fills the cells held again from itemTypeStart on.
    void RefreshCells();
    // Returns every cell; the list is empty (totalCount 0).
    void ClearCells();
    // The cell of item `index`, or null when it is not held.
    Hostrun::RectTransform* GetCellAtIndex(int index) const;
    void StopMovement() { m_Velocity = {}; }

    Hostrun::Vec2 normalizedPosition();
    void SetNormalizedPosition(Hostrun::Vec2 position);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    // Axis 0 across, 1 down.
    void SetNormalizedPosition(float value, int axis);

    Hostrun::RectTransform* content() const { return m_Content.get(); }
    void SetContent(Hostrun::RectTransform* r) { m_Content = r; }
    eDirection direction() const { return m_Direction; }
    void SetDirection(eDirection d) { m_Direction = d; }
    bool horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }
    MovementType movementType() const { return m_MovementType; }
    void SetMovementType(MovementType t) { m_MovementType = t; }
    // Seconds of smoothing of the elastic return.
    float elasticity() const { return m_Elasticity; }
    void SetElasticity(float e) { m_Elasticity = e; }
    bool inertia() const { return m_Inertia; }
    void SetInertia(bool on) { m_Inertia = on; }
    // Share of the speed kept per second.
    float decelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float r) { m_DecelerationRate = r; }
    float scrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float s) { m_ScrollSensitivity = s; }
    // The view: the viewport, or its own rectangle without one.
    Hostrun::RectTransform* viewport() const { return m_Viewport.get(); }
    void SetViewport(Hostrun::RectTransform* r);
    Hostrun::Scrollbar* horizontalScrollbar() const { return m_HorizontalScrollbar.get(); }
    void SetHorizontalScrollbar(Hostrun::Scrollbar* bar);
    Hostrun::Scrollbar* verticalScrollbar() const { return m_VerticalScrollbar.get(); }
    void SetVerticalScrollbar(Hostrun::Scrollbar* bar);
    ScrollbarVisibility horizontalScrollbarVisibility() const { return m_HorizontalScrollbarVisibility; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);
    ScrollbarVisibility verticalScrollbarVisibility() const { return m_VerticalScrollbarVisibility; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v);
    float horizontalScrollbarSpacing() const { return m_HorizontalScrollbarSpacing; }
    void SetHorizontalScrollbarSpacing(float s);
    float verticalScrollbarSpacing() const { return m_VerticalScrollbarSpacing; }
    void SetVerticalScrollbarSpacing(float s);
    // Raised when the view, the content or its position changed, with the
    // normalized position.
    ScrollRectEvent& onValueChanged() { return m_OnValueChanged; }
    Hostrun::Vec2 velocity() const { return m_Velocity; }
    void SetVelocity(Hostrun::Vec2 v) { m_Velocity = v; }
    bool dragging() const { return m_Dragging; }
    bool hasCustomDrag() const { return m_HasCustomDrag; }
    void hasCustomDrag(bool v) { m_HasCustomDrag = v; }
    int directionSign() const { return m_DirectionSign; }

    // Marks its layout for rebuild; the caching form also refreshes what it
    // caches (scrollbar rectangles, expansion) at the next pass.
    void SetDirty();
    void SetDirtyCaching();

    // Measuring along the axis, given by the subclass.
    virtual float GetSize(Hostrun::RectTransform* cell) = 0;
    virtual float GetDimension(Hostrun::Vec2 vector) = 0;
    virtual Hostrun::Vec2 GetVector(float value) = 0;

    // An axis-aligned box in the view's space.
    struct Bounds {
        Hostrun::Vec2 min, max;
        Hostrun::Vec2 size() const { return max - min; }
        Hostrun::Vec2 center() const { return (min + max) * 0.5f; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    const Bounds& viewBounds() const { return m_ViewBounds; }
    const Bounds& contentBounds() const { return m_ContentBounds; }

    // Pointer and wheel (the primary button only).
    void OnInitializePotentialDrag(Hostrun::PointerEventData& data) override;
    void OnBeginDrag(Hostrun::PointerEventData& data) override;
    void OnDrag(Hostrun::PointerEventData& data) override;
    void OnEndDrag(Hostrun::PointerEventData& data) override;
    void OnScroll(Hostrun::PointerEventData& data) override;

    // As a layout element it asks for nothing; as a layout group it places
    // the viewport and the scrollbars.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return -1; }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return -1; }
    void SetFlexibleWidth(float w) { m_FlexibleWidth = w; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnRectChanged() override { SetDirtyCaching(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;
    // Fields: "prefab", "content", "viewport", "horizontalScrollbar",
    // "verticalScrollbar" (paths), "totalCount", "threshold",
    // "reverseDirection", "rubberScale", "direction" ("kVertical",
    // "kHorizontal"), "horizontal", "vertical", "movementType", "elasticity",
    // "inertia", "decelerationRate", "scrollSensitivity",
    // "horizontalScrollbarVisibility", "verticalScrollbarVisibility"
    // ("Permanent", "AutoHide", "AutoHideAndExpandViewport"),
    // "horizontalScrollbarSpacing", "verticalScrollbarSpacing".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    // Decides what to add or return; true when anything changed.
    virtual bool UpdateItems(const Bounds& /*viewBounds*/, const Bounds& /*contentBounds*/) { return false; }

    // Row operations: each answers the largest GetSize among the cells it
    // handled, 0 when it did nothing.
    float NewItemAtStart();
    float DeleteItemAtStart();
    float NewItemAtEnd();
    float DeleteItemAtEnd();

    // Spacing between cells and cells per row, read once from the content.
    float contentSpacing();
    int contentConstraintCount();
    Hostrun::GridLayoutGroup* gridLayout() const { return m_GridLayout.get(); }

    int m_DirectionSign = 0;
    eDirection m_Direction = eDirection::kVertical;

private:
    Hostrun::RectTransform* viewRect() const;
    Hostrun::RectTransform* InstantiateNextItem(int index);
    void ReturnObjectAndSendMessage(Hostrun::Scenit* cell);
    void SendMessageToNewObject(Hostrun::RectTransform* cell, int index);
    void Shift(float size, float sign);
    // After a jump (a scrollbar, a position set, a fast fling) that left the
    // cells held wholly outside the view, the same cells take the items the
    // view reached, as adding and returning row by row would have given them;
    // true when they did.
    bool JumpHeldCells();
    // Adds and returns rows until the cells held are what the view needs.
    void UpdateHeldCells();
    // Whether the cells held reach the list's first or last item: only there
    // has the content an edge along the list's axis.
    bool HoldsFirst() const;
    bool HoldsLast() const;
    void ContentChanged();

    void EnsureLayoutHasRebuilt();
    void UpdateCachedData();
    void LayoutComplete();
    void UpdateBounds(bool updateItems);
    Bounds GetBounds() const;
    Bounds ViewRectBounds() const;
    Hostrun::Vec2 CalculateOffset(Hostrun::Vec2 delta) const;
    void SetContentAnchoredPosition(Hostrun::Vec2 position);
    // How a move is held at the list's ends: not at all, clamped there, or
    // clamped and let past them by the rubber band when elastic (a drag).
    enum class Restriction { None, Clamp, Drag };
    void MoveContent(Hostrun::Vec2 position, Restriction restriction);
    float NormalizedOnAxis(int axis) const;
    // The per-item size, the whole length and where item 0 would begin.
    bool WholeList(int axis, float& itemSize, float& length, float& offset) const;
    bool hScrollingNeeded() const;
    bool vScrollingNeeded() const;
    void UpdateScrollbars(Hostrun::Vec2 offset);
    void UpdateScrollbarVisibility();
    void UpdateScrollbarLayout();
    void UpdatePrevData();
    void Listen(bool on);

    static inline IScenitPoolStrategy* s_CellPoolStrategy = nullptr;

    std::unique_ptr<ScenitPoolGroup> m_PoolGroup;
    float m_ContentSpacing = -1;
    Hostrun::Handle<Hostrun::GridLayoutGroup> m_GridLayout;
    bool m_HasCustomDrag = false;
    int m_ContentConstraintCount = 0;

    Hostrun::Handle<Hostrun::RectTransform> m_Content;
    bool m_Horizontal = true, m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1;
    Hostrun::Handle<Hostrun::RectTransform> m_Viewport;
    Hostrun::Handle<Hostrun::Scrollbar> m_HorizontalScrollbar, m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float m_HorizontalScrollbarSpacing = 0, m_VerticalScrollbarSpacing = 0;
    ScrollRectEvent m_OnValueChanged;

    Hostrun::Vec2 m_PointerStartLocalCursor, m_ContentStartPosition;
    Bounds m_ContentBounds, m_ViewBounds;
    Hostrun::Vec2 m_Velocity;
    bool m_Dragging = false;
    Hostrun::Vec2 m_PrevPosition;
    Bounds m_PrevContentBounds, m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    bool m_HSliderExpand = false, m_VSliderExpand = false;
    float m_HSliderHeight = 0, m_VSliderWidth = 0;
    Hostrun::Handle<Hostrun::RectTransform> m_HorizontalScrollbarRect, m_VerticalScrollbarRect;
    float m_CacheScrollBarValue = -1;
    float m_FlexibleWidth = -1;
    Hostrun::ListenerToken m_HToken = 0, m_VToken = 0;
    std::string m_PrefabPath, m_ContentPath, m_ViewportPath, m_HBarPath, m_VBarPath;
};

// The one subclass: a single direction, a row (kHorizontal) or a column
// (kVertical) of cells, or a grid with a fixed row or column count.
class ListView : public LoopScrollRect {
public:
    float GetSize(Hostrun::RectTransform* cell) override;
    float GetDimension(Hostrun::Vec2 vector) override;
    Hostrun::Vec2 GetVector(float value) override;

    // Sets the direction's sign and checks the content grid's constraint.
    void OnCreated() override;

protected:
    bool UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) override;

private:
    Hostrun::Vec2 m_TempVector;
};

}  // namespace Ostra
