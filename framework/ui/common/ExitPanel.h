#pragma once
// The quit confirmation: OK quits the application, cancel and the back key
// close the dialog (the key goes no further). While it is open the banner is
// asked to hide (OnNeedHideBanner), and to show again when it closes; the
// modal mask lies under it. Template fields: "okButton" and "cancelButton",
// paths to scenits with a Button.
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
}

namespace Ostra {

class ExitPanel : public AbstractPanel {
public:
    ExitPanel() = default;
    ExitPanel(const ExitPanel& other);

    void OnClickOKButton();
    BackKeyCodeResult OnBackKeyDown() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    Hostrun::Handle<Hostrun::Button> m_OkButton;
    Hostrun::Handle<Hostrun::Button> m_CancelButton;
    std::string m_OkButtonPath, m_CancelButtonPath;
};

}  // namespace Ostra
