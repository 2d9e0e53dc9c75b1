#pragma once
// A page that the panel manager opens and sorts. The manager drives it
// through two wrappers: OnPanelOpen(firstOpen, args) once per selected master
// (OnOpen of its pages when it turns open, its own OnPanelOpen(args), then
// OnParamUpdate) and OnPanelClose(destroy) (OnClose of its pages).
//
// Hooks of a first open, in order: OnUIInit and OnBecomeVisible when the pass
// shows it, OnOpen, OnPanelOpen(args), OnParamUpdate, the open callbacks;
// OnSortingLayerUpdate once it started. Closing to the cache: OnClose, then
// OnBecomeHide. Reopening from the cache: the open callback at once, then in
// the pass OnBecomeVisible, OnOpen, OnPanelOpen(args), OnParamUpdate. Closing
// with destroy: OnClose, then BeforDestroy when the scenit goes.
//
// Canvases under the panel (inactive ones included) get sorting orders S,
// S + 10, ... in hierarchy order, S being the order the manager gives; the
// panel above starts at S + 10 per canvas.
//
// Template fields, besides the page's: "hideMask" ("None", "UnInteractive",
// "Hide") and "customVisibleFlag". Main thread only.
#include <cstdint>
#include <span>

#include "framework/ui/pages/AbstractPage.h"

namespace Ostra {

// Behaviours under a panel that follow its canvases' orders (renderers kept
// above their canvas); told after every re-order.
class ISortingOrderObserver {
public:
    virtual ~ISortingOrderObserver() = default;
    virtual void OnSortingOrderUpdate() = 0;
};

class AbstractPanel : public AbstractPage {
public:
    AbstractPanel() = default;
    AbstractPanel(const AbstractPanel& other);

    PanelHideMask hideMask() const { return m_HideMask; }
    void hideMask(PanelHideMask mask);
    bool customVisibleFlag() const { return m_CustomVisibleFlag; }
    // A root panel tells its record; the next pass hides or shows it.
    void customVisibleFlag(bool visible);
    int32_t sortingOrder() const { return m_SortingOrder; }
    int32_t maxSortingOrder() const { return m_MaxSortingOrder; }
    void maxSortingOrder(int32_t value) { m_MaxSortingOrder = value; }
    bool isOrderDirty() const { return m_IsOrderDirty; }
    int64_t lastOpenFrame() const { return m_LastOpenFrame; }

    // Overridable: a fixed sort index above 0 wins over the manager's.
    virtual int32_t sortIndex() const { return -1; }
    virtual void OnBecomeHide() {}
    virtual void OnBecomeVisible() {}
    virtual BackKeyCodeResult OnBackKeyDown() { return BackKeyCodeResult::NONE; }
    virtual void OnTransitionFinish(bool /*finished*/) {}

    // The manager's calls.
    void SetSortingOrderDirty() { m_IsOrderDirty = true; }
    void SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder);
    void UpdateCanvasSortingOrder();
    void OnPanelOpen(bool firstOpen, std::span<const Hostrun::Boxed> args);
    void OnPanelClose(bool destroy);
    // The record's flag, without telling the record back.
    void SetCustomVisibleFlagFromRecord(bool visible) { m_CustomVisibleFlag = visible; }

    // A derived panel that overrides it calls it.
    void OnFirstRun() override;
    void Read(const nlohmann::json& fields) override;

protected:
    // The panel opened for a master with these arguments; empty here.
    virtual void OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {}
    void BeforDestroy() override;
    void OnViewEvent(ViewEvent e, std::span<const Hostrun::Boxed> args) override;

private:
    bool isRootPanel() const { return parentPage() == nullptr; }

    PanelHideMask m_HideMask = PanelHideMask::None;
    bool m_CustomVisibleFlag = true;
    int32_t m_SortingOrder = -1;
    bool m_HasStart = false;
    int32_t m_MaxSortingOrder = -1;
    bool m_IsOrderDirty = false;
    int64_t m_LastOpenFrame = -1;
};

}  // namespace Ostra
