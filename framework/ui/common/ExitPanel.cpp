/*
 * Finds its two buttons when the panel is initialised and ties them to quitting and closing;
 * opening and closing send the banner events, and opening also brings up the mask.
 */
#include "framework/ui/common/ExitPanel.h"

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "framework/ui/panels/UIID.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"

namespace Ostra {

// The copied handles still point to the buttons of the source panel until RemapReferences moves
// them to the clone's own.
ExitPanel::ExitPanel(const ExitPanel& other)
    : AbstractPanel(other),
      m_OkButton(other.m_OkButton),
      m_CancelButton(other.m_CancelButton),
      m_OkButtonPath(other.m_OkButtonPath),
      m_CancelButtonPath(other.m_CancelButtonPath) {}

void ExitPanel::OnUIInit() {
    // Paths are resolved first, because the listeners below need the buttons. A button that is not
    // found is skipped, and the dialog works without it.
    Hostrun::Fields::ResolveInto(m_OkButton, scenit(), m_OkButtonPath);
    Hostrun::Fields::ResolveInto(m_CancelButton, scenit(), m_CancelButtonPath);
    if (Hostrun::Button* ok = m_OkButton.get()) ok->onClick.Add(Hostrun::Guarded(this, &ExitPanel::OnClickOKButton));
    if (Hostrun::Button* cancel = m_CancelButton.get())
        cancel->onClick.Add(Hostrun::Guarded(this, [](ExitPanel& panel) { panel.CloseSelfPanel(); }));
}

void ExitPanel::OnClickOKButton() {
    // This only asks the world to quit; without a current world the click does nothing.
    if (Hostrun::World* world = Hostrun::World::Current()) world->RequestQuit();
}

void ExitPanel::OnOpen() { EventSystem::S().Send(EngineEventID::OnNeedHideBanner); }

void ExitPanel::OnClose() { EventSystem::S().Send(EngineEventID::OnNeedShowBanner); }

void ExitPanel::OnPanelOpen(std::span<const Hostrun::Boxed>) { OpenDependPanel(EngineUI::MaskPanel, -1); }

BackKeyCodeResult ExitPanel::OnBackKeyDown() {
    CloseSelfPanel();
    return BackKeyCodeResult::PROCESS_AND_BLOCK;
}

void ExitPanel::Read(const nlohmann::json& fields) {
    // Only paths are stored here; OnUIInit turns them into buttons.
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "okButton", m_OkButtonPath);
    Hostrun::Fields::Read(fields, "cancelButton", m_CancelButtonPath);
}

void ExitPanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_OkButton, map);
    Hostrun::RemapHandle(m_CancelButton, map);
}

}  // namespace Ostra
