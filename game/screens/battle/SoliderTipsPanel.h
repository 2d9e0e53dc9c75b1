#pragma once
// The soldier card: a soldier's icon, name, description and base stats,
// titled "NEW PLAYER" for a soldier of the player's just unlocked and "NEW
// ENEMY" for an enemy type met for the first time. Opened on top with
// [soldier row, bool isShopUnlock] (the row boxed as a
// std::reference_wrapper<const TDSoldiersConfig> or a pointer to it), over
// the modal mask. An enemy card pauses the battle from the end of its show
// animation until it is closed, also when something else closes it.
//
// Template parts: "BtnClose", "ImgIcon", and under "Dialog/" "TxtTitle",
// "TxtName", "TxtTips", "TxtAtk", "TxtAtkSpeed", "TxtHp", "TxtCost"; the
// field "atlas", the folder of the icons. Main thread only.
#include <span>
#include <string>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class SoliderTipsPanel : public Ostra::AbstractAnimPanel {
public:
    // The barracks' close button, which the hint after soldier 1's card points at.
    static constexpr std::string_view kBarracksClose = "BtnClose";
    static constexpr int32_t kClickBarracksBcak = 11;

    Hostrun::Handle<Hostrun::Button> m_BtnClose;
    Hostrun::Handle<Hostrun::Image> m_ImgIcon;
    Hostrun::Handle<Hostrun::UiText> m_TxtTitle, m_TxtName, m_TxtTips;
    Hostrun::Handle<Hostrun::UiText> m_TxtAtk, m_TxtAtkSpeed, m_TxtHp, m_TxtCost;

    const TDSoldiersConfig* config() const { return m_Config; }
    bool isShopUnlock() const { return m_IsShopUnlock; }

    void OnClickClose();
    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelShowComplete() override;
    void OnPanelHideComplete() override;
    void OnClose() override;

private:
    const TDSoldiersConfig* m_Config = nullptr;
    bool m_IsShopUnlock = false;
    bool m_Paused = false;
    std::string m_Atlas;
};

}  // namespace Tambro::Game
