/*
 * Finds the store's parts at init and ties the close button to the panel's open and close: bound
 * at each opening, cleared at each closing. Tabs are addressed by their position in the collected
 * toggles.
 */
#include "game/screens/store/IAPPanel.h"

#include "game/screens/common/ScreenParts.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Toggle.h"

namespace Tambro::Game {

using namespace ScreenParts;

void IAPPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    Hostrun::Scenit* root = scenit();
    m_BtnCloseUI = Part<Hostrun::Button>(root, "BtnClose");
    m_Title = Part<Hostrun::UiText>(root, "Title");
    if (Hostrun::Scenit* tabs = Node(root, "Tabs"))
        for (Hostrun::Toggle* toggle : tabs->GetBehavioursInChildren<Hostrun::Toggle>(true)) m_Toggles.emplace_back(toggle);
    m_GemTabText = Part<Hostrun::UiText>(root, "Tabs/Gem/Label");
    m_MemberTabText = Part<Hostrun::UiText>(root, "Tabs/Member/Label");
    m_ProTabText = Part<Hostrun::UiText>(root, "Tabs/Pro/Label");
}

void IAPPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    AbstractAnimPanel::OnPanelOpen(args);
    // Bound here rather than at init because OnClose removes the handlers; bound once at init, the
    // button would be dead from the second opening on.
    OnClick(m_BtnCloseUI.get(), this, &IAPPanel::OnClickCloseBtn);
}

void IAPPanel::OnClose() {
    AbstractAnimPanel::OnClose();
    // The opening binds it again.
    if (Hostrun::Button* close = m_BtnCloseUI.get()) close->onClick.RemoveAll();
}

void IAPPanel::ChangeToggle(int32_t index) {
    // The sign is tested first, since a negative index would turn into a huge one in the cast.
    if (index < 0 || static_cast<size_t>(index) >= m_Toggles.size()) return;
    if (Hostrun::Toggle* toggle = m_Toggles[static_cast<size_t>(index)].get()) toggle->SetIsOn(true);
}

}  // namespace Tambro::Game
