/*
 * Turns engine events and panel state into ready reports for a listener. Apart from the trigger
 * that just reports at once, Start stores the listener and registers for an event, and Stop undoes
 * both; a flag keeps the registration single, so a repeated Start only swaps the listener. The
 * event trigger latches the first event it gets, while the panel triggers work out isReady anew at
 * each call.
 */
#include "framework/guide/triggers/FrameworkTriggers.h"

#include "framework/core/events/EventSystem.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/guide/params/GuideEnums.h"

namespace Ostra {

void EmptyTrigger::Start(TriggerListener listener) {
    if (listener) listener(true, this);
}

// EventTrigger ---------------------------------------------------------------------

EventTrigger::~EventTrigger() { Stop(); }

// Call this while the trigger is stopped: Stop unregisters the key m_EventID holds at that time,
// so it must still be the one Start registered.
void EventTrigger::SetParam(const ParamArray* param) {
    const std::string* type = ParamText(param, 0);
    const std::string* member = ParamText(param, 1);
    m_TypeName = type ? *type : std::string();
    m_EnumName = member ? *member : std::string();
    if (std::optional<int32_t> id = GuideEnums::Resolve(m_TypeName, m_EnumName)) m_EventID = *id;
}

void EventTrigger::Start(TriggerListener listener) {
    m_Listener = std::move(listener);
    if (m_Registered) return;
    m_Registered = true;
    EventSystem::S().Register(m_EventID, OnEvent::Bind<&EventTrigger::OnEventSent>(this));
}

void EventTrigger::Stop() {
    m_Listener = nullptr;
    if (!m_Registered) return;
    m_Registered = false;
    EventSystem::S().UnRegister(m_EventID, OnEvent::Bind<&EventTrigger::OnEventSent>(this));
}

// The arrival alone counts, whatever the arguments. Stop leaves m_IsReady set.
void EventTrigger::OnEventSent(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    m_IsReady = true;
    if (m_Listener) m_Listener(true, this);
}

// Panel update triggers --------------------------------------------------------------

PanelUpdateTrigger::~PanelUpdateTrigger() { Stop(); }

void PanelUpdateTrigger::Start(TriggerListener listener) {
    m_Listener = std::move(listener);
    if (!m_Registered) {
        m_Registered = true;
        EventSystem::S().Register(EngineEventID::OnPanelUpdate,
                                  OnEvent::Bind<&PanelUpdateTrigger::OnPanelUpdate>(this));
    }
    // The node may be there already, so waiting for the next panel update could miss a state that
    // is true now.
    if (ReportsAtStart() && m_Listener) m_Listener(isReady(), this);
}

void PanelUpdateTrigger::Stop() {
    m_Listener = nullptr;
    if (!m_Registered) return;
    m_Registered = false;
    EventSystem::S().UnRegister(EngineEventID::OnPanelUpdate,
                                OnEvent::Bind<&PanelUpdateTrigger::OnPanelUpdate>(this));
}

void PanelUpdateTrigger::OnPanelUpdate(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    if (m_Listener) m_Listener(isReady(), this);
}

// TopPanelTrigger ------------------------------------------------------------------

void TopPanelTrigger::SetParam(const ParamArray* param) {
    const std::string* name = ParamText(param, 0);
    m_UIID = UIDataTable::PanelName2UIID(name ? std::string_view(*name) : std::string_view());
}

void TopPanelTrigger::Start(TriggerListener listener) {
    // The list is kept once filled, so both panels must be registered before the first start; a
    // name unknown then stays in it as -1.
    if (m_BlackList.empty())
        m_BlackList = {UIDataTable::PanelName2UIID("GuideHandPanel"), UIDataTable::PanelName2UIID("HighlightMaskPanel")};
    PanelUpdateTrigger::Start(std::move(listener));
}

bool TopPanelTrigger::isReady() const {
    const UIMgr* mgr = UIMgr::Live();
    const int32_t top = mgr ? mgr->FindTopPanel(&m_BlackList, false) : -1;
    // Without a manager top is -1, and so is m_UIID for an unknown name. The first test keeps
    // those two from matching.
    return top >= 0 && top == m_UIID;
}

// Node triggers ------------------------------------------------------------------

void UINodeTrigger::SetParam(const ParamArray* param) { m_Finder = ParamAs<IUINodeFinder>(param, 0); }

// Does not check m_Finder; callers test it first, as both isReady overrides do.
bool UINodeTrigger::Finds() const { return m_Finder->FindNode(true) != nullptr; }

}  // namespace Ostra
