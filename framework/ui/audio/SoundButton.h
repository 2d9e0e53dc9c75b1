#pragma once
// Buttons that make a click sound. A SoundButton plays its own sound, or the
// game's default click sound when it names none; ButtonSoundCompo gives a
// plain button on the same scenit the same, while it is enabled. The game's
// start-up sets the default (SoundButton::defaultClickSound); turning
// enableSoundButton off silences every sound button. Sounds go through
// AudioMgr::PlaySound, so the sound switch applies too.
#include <string>
#include <string_view>

#include "platform/scene/Signal.h"
#include "platform/widgets/Button.h"

namespace Ostra {

class SoundButton : public Hostrun::Button {
public:
    static const std::string& defaultClickSound() { return s_defaultClickSound; }
    static void defaultClickSound(std::string_view name) { s_defaultClickSound = name; }
    static bool enableSoundButton() { return s_EnableSoundButton; }
    static void enableSoundButton(bool on) { s_EnableSoundButton = on; }

    bool isSoundEnable() const { return m_IsSoundEnable; }
    void isSoundEnable(bool on) { m_IsSoundEnable = on; }
    std::string m_ClickSound;
    bool m_UseDefaultSound = true;

    // The button's click first, then the sound.
    void OnPointerClick(Hostrun::PointerEventData& data) override;
    // Fields: "clickSound", "useDefaultSound", "soundEnable", and the button's.
    void Read(const nlohmann::json& fields) override;

private:
    static inline bool s_EnableSoundButton = true;
    static inline std::string s_defaultClickSound;
    bool m_IsSoundEnable = true;
};

class ButtonSoundCompo : public Hostrun::Behaviour {
public:
    std::string soundName;
    // `soundName`, or the default click sound when it is empty.
    void PlaySound();

    void OnEnabled() override;
    void OnDisabled() override;
    // Field: "soundName".
    void Read(const nlohmann::json& fields) override;

private:
    Hostrun::Handle<Hostrun::Button> m_Button;
    Hostrun::ListenerToken m_Token = 0;
};

}  // namespace Ostra
