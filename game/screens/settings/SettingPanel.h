#pragma once
// The settings: the version, the sound and music switches (kept by the audio
// manager), the privacy page, a resume button that only says there is
// nothing to resume, and a hidden warning button that does nothing. Nothing
// in the game opens it.
//
// The privacy page's address is a setting; it opens in the desktop's
// browser, and only when it is an http or https address.
//
// Template children: "TxtVer", "TogSound" and "TogMusic" (toggles),
// "BtnWarn", "BtnPrivacy", "BtnClose", "BtnResume". Main thread only.
#include <optional>
#include <span>
#include <string>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Toggle;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class SettingPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr std::string_view kDefaultPrivacyUrl = "https://tambro.example/privacy";
    static constexpr std::string_view kNothingToResume = "You don't have anything to resume";

    static std::string privacyUrl();
    // nullopt puts the default back.
    static void SetPrivacyUrl(std::optional<std::string> url);

    void OnSoundStateChanged(bool isOn);
    void OnMusicStateChanged(bool isOn);
    void OnClickWarn() {}
    void OnClickPrivacy();
    void OnClickClose() { HideSelfWithAnim(); }
    void OnClickResume();

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelHideComplete() override;

private:
    Hostrun::Handle<Hostrun::UiText> m_TxtVer;
    Hostrun::Handle<Hostrun::Toggle> m_TogBtnSound, m_TogBtnMusic;
    Hostrun::Handle<Hostrun::Button> m_BtnWarn, m_BtnPrivacy, m_BtnClose, m_BtnResume;
};

}  // namespace Tambro::Game
