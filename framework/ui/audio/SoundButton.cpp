/*
 * Both kinds of button end in the local Play helper, which hands a clip name to AudioMgr as a
 * single, unlooped play without listener or event.
 */
#include "framework/ui/audio/SoundButton.h"

#include "framework/ui/audio/AudioMgr.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

namespace {
void Play(const std::string& name) {
    // No name means no sound, which also covers a default click sound that was never set.
    if (name.empty()) return;
    if (AudioMgr* mgr = AudioMgr::S()) mgr->PlaySound(name, false, nullptr, -1);
}
}  // namespace

void SoundButton::OnPointerClick(Hostrun::PointerEventData& data) {
    Button::OnPointerClick(data);
    // The switches are read after the base class has run the click, so a click listener that
    // changes them already affects this click.
    if (!m_IsSoundEnable || !s_EnableSoundButton) return;
    if (!m_ClickSound.empty())
        Play(m_ClickSound);
    else if (m_UseDefaultSound)
        Play(s_defaultClickSound);
}

void SoundButton::Read(const nlohmann::json& j) {
    Button::Read(j);
    Hostrun::Fields::Read(j, "clickSound", m_ClickSound);
    Hostrun::Fields::Read(j, "useDefaultSound", m_UseDefaultSound);
    Hostrun::Fields::Read(j, "soundEnable", m_IsSoundEnable);
}

void ButtonSoundCompo::PlaySound() { Play(soundName.empty() ? SoundButton::defaultClickSound() : soundName); }

void ButtonSoundCompo::OnEnabled() {
    Hostrun::Button* button = scenit()->GetBehaviour<Hostrun::Button>();
    if (!button) return;
    m_Button = button;
    m_Token = button->onClick.Add(Hostrun::Guarded(this, &ButtonSoundCompo::PlaySound));
}

void ButtonSoundCompo::OnDisabled() {
    // The token is only valid for the button it came from, so the two are kept together and
    // cleared together. A button already destroyed is skipped.
    if (Hostrun::Button* button = m_Button.get()) button->onClick.Remove(m_Token);
    m_Button.Reset();
    m_Token = 0;
}

void ButtonSoundCompo::Read(const nlohmann::json& j) { Hostrun::Fields::Read(j, "soundName", soundName); }

}  // namespace Ostra
