/*
 * Keeps a stack of panels in which opening one hides those below, and closing the top shows the
 * one beneath again. A panel may arrive after it was asked for, so each entry remembers whether it
 * was hidden or closed meanwhile and applies that on arrival. An entry with a live master panel is
 * opened and closed as that panel's dependant, otherwise on its own.
 */
#include "framework/ui/transition/PanelChain.h"

#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/UIMgr.h"

namespace Ostra {

using Action = PanelChain::OpenAction;

Action::OpenAction(AnyUIID uiID, AbstractPanel* masterPanel) : m_MasterPanel(masterPanel), m_UIID(uiID) {}

AbstractPanel* Action::panel() const { return m_Panel.get(); }

void Action::Show() {
    UIMgr* mgr = UIMgr::S();
    if (!m_Panel && !m_Requested && mgr) {
        // Show runs again when the entry is uncovered; the flag keeps that from asking for a
        // second panel while the first is on its way.
        m_Requested = true;
        // Kept for the callback: an entry closed before its panel arrived
        // still closes it then.
        std::shared_ptr<Action> self = shared_from_this();
        UIMgr::OpenCallback arrived([self](AbstractPanel* panel) { self->OnPanelOpen(panel); });
        if (AbstractPanel* master = m_MasterPanel.get())
            mgr->OpenDependPanel(master->panelID(), m_UIID, arrived, m_Args);
        else
            mgr->OpenPanel(m_UIID, arrived, m_Args);
    }
    m_VisibleFlag = true;
    if (AbstractPanel* p = m_Panel.get()) p->customVisibleFlag(true);
}

void Action::Hide() {
    m_VisibleFlag = false;
    if (AbstractPanel* p = m_Panel.get()) p->customVisibleFlag(false);
}

void Action::Close() {
    m_Closed = true;
    AbstractPanel* p = m_Panel.get();
    UIMgr* mgr = UIMgr::Live();
    if (!p || !mgr) return;
    if (AbstractPanel* master = m_MasterPanel.get())
        mgr->CloseDependPanel(master->panelID(), m_UIID);
    else
        mgr->ClosePanel(p);
}

void Action::OnPanelOpen(AbstractPanel* panel) {
    m_Panel = panel;
    if (!panel) return;
    if (m_Closed) {
        // Close sets the flag again, and now that the panel is known it gets through to the
        // manager.
        m_Closed = false;
        Close();
    } else if (!m_VisibleFlag) {
        // Hidden meanwhile (another entry opened above it): stay hidden.
        panel->customVisibleFlag(false);
    }
}

void PanelChain::Open(AnyUIID uiID, AbstractPanel* masterPanel, std::vector<Hostrun::Boxed> args) {
    if (!m_Stack) m_Stack.emplace();
    auto entry = std::make_shared<OpenAction>(uiID, masterPanel);
    entry->SetParam(std::move(args));
    // Done before the push, so the new entry is not hidden with the rest.
    for (auto& below : *m_Stack) below->Hide();
    m_Stack->push_back(entry);
    entry->Show();
}

void PanelChain::CloseTopPanel() {
    if (!m_Stack || m_Stack->empty()) return;
    // The local pointer keeps the entry alive after the pop.
    std::shared_ptr<OpenAction> top = std::move(m_Stack->back());
    m_Stack->pop_back();
    top->Close();
    if (!m_Stack->empty()) m_Stack->back()->Show();
}

void PanelChain::CloseRootPanel() {
    if (AbstractPanel* root = m_RootPanel.get())
        if (UIMgr* mgr = UIMgr::Live()) mgr->ClosePanel(root);
}

AbstractPanel* PanelChain::rootPanel() const { return m_RootPanel.get(); }
void PanelChain::rootPanel(AbstractPanel* panel) { m_RootPanel = panel; }

}  // namespace Ostra
