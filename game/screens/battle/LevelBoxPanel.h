#pragma once
// The level box: one bonus offered during a battle, opened on top by the
// HUD's box button with [LevelBoxInfo]. A power box adds power, an assist
// box sends groups of a soldier, a trial box admits a soldier for this
// battle; each is free, or three times over for a rewarded video (the trial
// soldier is not tripled). A trial box is free only until the first trial
// box panel has closed on this device ("LevelBoxGot"). The battle stands
// still from the end of the show animation to the end of the hide, also
// while a video plays; taking the box (not backing out) hides the HUD's
// button.
//
// What a caller must know: an argument that is not a box of one of the
// three kinds is logged and the panel closes at once. A grant is taken
// once: the buttons stop answering once one of them was pressed.
//
// Template parts: "Groups/Power", "Groups/TryUse", "Groups/Assist" (one per
// kind), "BtnGet", "BtnAds", "BtnFirstGet", "BtnBack", "Groups/Power/TextNum",
// "Groups/Assist/TextNum", "Groups/TryUse/ImgIcon", "Groups/Assist/ImgIcon",
// "BtnAds/Text"; the field "atlas", the folder of the soldier pictures.
// Main thread only.
#include <span>
#include <string>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class LevelBoxPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr std::string_view kGotKey = "LevelBoxGot";
    static constexpr int32_t kAdFactor = 3;

    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_Trans;
    Hostrun::Handle<Hostrun::Button> m_BtnGet, m_BtnAds, m_BtnFirstGet, m_BtnBack;
    Hostrun::Handle<Hostrun::UiText> m_TextPowerNum, m_TextSoliderNum, m_TextBtnAd;
    Hostrun::Handle<Hostrun::Image> m_ImgIcon, m_ImgIcon2;

    const LevelBoxInfo& info() const { return m_Info; }

    void OnBtnGetCB();
    void OnBtnFirstGetCB();
    void OnBtnAdsCB();
    void OnBtnBackCB();
    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelShowComplete() override;
    void OnPanelHideComplete() override;
    void OnClose() override;

private:
    // `factor` times the box's bonus (the trial soldier once), then
    // OnCloseLevelBox and the hide.
    void Grant(int32_t factor, bool trialGranted);
    // False when a grant or the back button was taken already.
    bool Take();

    LevelBoxInfo m_Info;
    bool m_Taken = false;
    bool m_Paused = false;
    std::string m_Atlas;
};

}  // namespace Tambro::Game
