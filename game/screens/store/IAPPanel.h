#pragma once
// The store's shell: a title, three tab toggles and a close button, with no
// purchases behind them. It has no UI id and nothing opens it.
//
// Template children: "BtnClose", "Title", "Tabs" with one toggle per tab,
// "Tabs/Gem/Label", "Tabs/Member/Label", "Tabs/Pro/Label". Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"

namespace Hostrun {
class Button;
class Toggle;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class IAPPanel : public Ostra::AbstractAnimPanel {
public:
    void OnClickCloseBtn() { CloseSelfPanel(); }
    // Switches the tab at `index` on; nothing for an index without a tab.
    void ChangeToggle(int32_t index);
    const std::vector<Hostrun::Handle<Hostrun::Toggle>>& toggles() const { return m_Toggles; }

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    Hostrun::Handle<Hostrun::Button> m_BtnCloseUI;
    std::vector<Hostrun::Handle<Hostrun::Toggle>> m_Toggles;
    Hostrun::Handle<Hostrun::UiText> m_Title, m_GemTabText, m_MemberTabText, m_ProTabText;
};

}  // namespace Tambro::Game
