/*
 * Passes a panel's state changes on to the live UIMgr and carries out what the manager decides.
 * Setters and view-event actions of a root panel mark the manager's order dirty or ask it to
 * close; a nested panel stores its values and leaves the manager alone. In return the manager's
 * side sets sibling index and sorting order, which are spread over the canvases, and runs the open
 * and close wrappers that send the view events. UIMgr::Live() is checked at each use, so a panel
 * can change or go away when there is no manager.
 */
#include "framework/ui/pages/AbstractPanel.h"

#include <nlohmann/json.hpp>

#include "framework/core/app/ERunner.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

// Copies the two values a template can set. Sorting orders, the dirty flag and the last open frame
// keep their initial values, so a copy counts as not yet sorted or opened.
AbstractPanel::AbstractPanel(const AbstractPanel& other)
    : AbstractPage(other), m_HideMask(other.m_HideMask), m_CustomVisibleFlag(other.m_CustomVisibleFlag) {}

void AbstractPanel::hideMask(PanelHideMask mask) {
    if (mask == m_HideMask) return;
    m_HideMask = mask;
    if (isRootPanel())
        if (UIMgr* mgr = UIMgr::Live()) mgr->SetPanelSortingOrderDirty();
}

// The flag is stored before the manager is told. PanelInfo writes it back through
// SetCustomVisibleFlagFromRecord, which does not notify, so the two sides do not call each other
// in a loop.
void AbstractPanel::customVisibleFlag(bool visible) {
    if (visible == m_CustomVisibleFlag) return;
    m_CustomVisibleFlag = visible;
    if (!isRootPanel()) return;
    if (UIMgr* mgr = UIMgr::Live()) {
        mgr->SetPanelVisible(this, visible);
        mgr->SetPanelSortingOrderDirty();
    }
}

void AbstractPanel::SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder) {
    // With a clean order and an unchanged sorting order nothing is touched, the sibling index
    // included.
    if (!m_IsOrderDirty && sortingOrder == m_SortingOrder) return;
    m_SortingOrder = sortingOrder;
    scenit()->SetSiblingIndex(static_cast<size_t>(siblingIndex));
    UpdateCanvasSortingOrder();
}

// With S = 100 and three canvases the orders are 100, 110 and 120, and the maximum becomes 130,
// the first order free for the panel above. Without canvases it stays at S.
void AbstractPanel::UpdateCanvasSortingOrder() {
    m_MaxSortingOrder = m_SortingOrder;
    int32_t k = 0;
    for (Hostrun::Canvas* canvas : scenit()->GetBehavioursInChildren<Hostrun::Canvas>(true)) {
        canvas->overrideSorting = true;
        canvas->pixelPerfect = false;
        canvas->SetSortingOrder(m_SortingOrder + k++ * UIMgr::CANVAS_OFFSET);
    }
    m_MaxSortingOrder += UIMgr::CANVAS_OFFSET * k;
    // Sent after all orders and the maximum are set, so handlers and observers read the final
    // values.
    SendViewEvent(ViewEvent::OnSortingLayerUpdate);
    for (ISortingOrderObserver* observer : scenit()->GetBehavioursInChildren<ISortingOrderObserver>())
        observer->OnSortingOrderUpdate();
    m_IsOrderDirty = false;
}

// args is a view, so the caller must keep the values alive during the call. The guard around the
// overridable overload lets OnParamUpdate go out even when that overload throws.
void AbstractPanel::OnPanelOpen(bool /*firstOpen*/, std::span<const Hostrun::Boxed> args) {
    m_LastOpenFrame = static_cast<int64_t>(Hostrun::Clock::FrameCount());
    SendViewEvent(ViewEvent::OnPanelOpen);
    ERunner::Run(Run<>([this, args] { OnPanelOpen(args); }));
    SendViewEvent(ViewEvent::OnParamUpdate);
}

void AbstractPanel::OnPanelClose(bool /*destroy*/) { SendViewEvent(ViewEvent::OnPanelClose); }

void AbstractPanel::OnFirstRun() {
    if (!isRootPanel()) return;
    m_HasStart = true;
    // Forces the next SetSiblingIndexAndSortingOrder through even if the order is the same as
    // before.
    m_IsOrderDirty = true;
    if (UIMgr* mgr = UIMgr::Live()) mgr->SetPanelSortingOrderDirty();
}

void AbstractPanel::BeforDestroy() {
    if (!isRootPanel()) return;
    if (UIMgr* mgr = UIMgr::Live()) mgr->OnPanelForceDestroy(this);
}

// Lets code that knows just the panel's event key show, hide or close it. The notifications the
// panel sends itself end in the default case.
void AbstractPanel::OnViewEvent(ViewEvent e, std::span<const Hostrun::Boxed>) {
    if (!isRootPanel()) return;
    switch (e) {
        case ViewEvent::Action_ShowPanel: customVisibleFlag(true); break;
        case ViewEvent::Action_HidePanel: customVisibleFlag(false); break;
        case ViewEvent::Action_ClosePanel:
            if (UIMgr* mgr = UIMgr::Live()) mgr->ClosePanel(this);
            break;
        default: break;
    }
}

// Writes the members directly instead of using the setters, so reading a template does not notify
// the manager.
void AbstractPanel::Read(const nlohmann::json& fields) {
    AbstractPage::Read(fields);
    Hostrun::Fields::ReadEnum(fields, "hideMask", m_HideMask,
                              {{"None", PanelHideMask::None},
                               {"UnInteractive", PanelHideMask::UnInteractive},
                               {"Hide", PanelHideMask::Hide}});
    Hostrun::Fields::Read(fields, "customVisibleFlag", m_CustomVisibleFlag);
}

}  // namespace Ostra
