/*
 * Connects the settings template to the audio manager and the browser. The parts are looked up and
 * bound once at init; each opening then refreshes the version text and both switches, and a
 * flipped switch goes straight to the audio manager, so the panel keeps no copy of either state.
 * Closing takes two steps: the close button only starts the hide animation, and the panel closes
 * itself when that hide completes. The privacy address belongs to the program rather than to a
 * panel.
 */
#include "game/screens/settings/SettingPanel.h"

#include "framework/ui/audio/AudioMgr.h"
#include "framework/ui/panels/UIID.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/device/Application.h"
#include "platform/device/UrlOpener.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Toggle.h"

namespace Tambro::Game {

namespace {
// Holds a value only while an address has been set; it outlives every panel and stays until the
// next SetPrivacyUrl.
std::optional<std::string> s_PrivacyUrl;
}

using namespace ScreenParts;

// Evaluated at each tap on the privacy button, so a newly set address also applies to a panel that
// is already open.
std::string SettingPanel::privacyUrl() { return s_PrivacyUrl.value_or(std::string(kDefaultPrivacyUrl)); }
void SettingPanel::SetPrivacyUrl(std::optional<std::string> url) { s_PrivacyUrl = std::move(url); }

void SettingPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    Hostrun::Scenit* root = scenit();
    m_TxtVer = Part<Hostrun::UiText>(root, "TxtVer");
    m_TogBtnSound = Part<Hostrun::Toggle>(root, "TogSound");
    m_TogBtnMusic = Part<Hostrun::Toggle>(root, "TogMusic");
    m_BtnWarn = Part<Hostrun::Button>(root, "BtnWarn");
    m_BtnPrivacy = Part<Hostrun::Button>(root, "BtnPrivacy");
    m_BtnClose = Part<Hostrun::Button>(root, "BtnClose");
    m_BtnResume = Part<Hostrun::Button>(root, "BtnResume");
    if (m_TogBtnSound) m_TogBtnSound->onValueChanged.Add(Hostrun::Guarded(this, &SettingPanel::OnSoundStateChanged));
    if (m_TogBtnMusic) m_TogBtnMusic->onValueChanged.Add(Hostrun::Guarded(this, &SettingPanel::OnMusicStateChanged));
    OnClick(m_BtnWarn.get(), this, &SettingPanel::OnClickWarn);
    OnClick(m_BtnPrivacy.get(), this, &SettingPanel::OnClickPrivacy);
    OnClick(m_BtnClose.get(), this, &SettingPanel::OnClickClose);
    OnClick(m_BtnResume.get(), this, &SettingPanel::OnClickResume);
    if (m_BtnWarn) Show(m_BtnWarn->scenit(), false);
}

void SettingPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    AbstractAnimPanel::OnPanelOpen(args);
    OpenDependPanel(Ostra::EngineUI::MaskPanel, -1);
    SetText(m_TxtVer.get(), Hostrun::Text::Format("v{0}", Hostrun::Application::version()));
    Ostra::AudioMgr* audio = Ostra::AudioMgr::S();
    // The handlers are already bound by now. Should setting a switch report a change, the handler
    // just writes back the value read here.
    if (m_TogBtnSound) m_TogBtnSound->SetIsOn(audio->isSoundEnable());
    if (m_TogBtnMusic) m_TogBtnMusic->SetIsOn(audio->isMusicEnable());
}

void SettingPanel::OnSoundStateChanged(bool isOn) { Ostra::AudioMgr::S()->isSoundEnable(isOn); }
void SettingPanel::OnMusicStateChanged(bool isOn) { Ostra::AudioMgr::S()->isMusicEnable(isOn); }

void SettingPanel::OnClickPrivacy() { Hostrun::UrlOpener::Open(privacyUrl()); }

void SettingPanel::OnClickResume() { Ostra::FloatMessage::S().ShowMsg(std::string(kNothingToResume)); }

// Second half of the close that OnClickClose begins: the base class finishes its hide first, then
// the panel is closed.
void SettingPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

}  // namespace Tambro::Game
