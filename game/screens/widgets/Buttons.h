#pragma once
// Two button widgets that templates carry.
//
// ToggleButton: a switch whose knob slides to +25 (on) or -25 (off) along x
// in 0.15 s as its toggle changes, then tells EventHandler the new state.
// Template fields: "toggle" (a path; the toggle on its own scenit when
// absent) and "bar" (the knob's path).
//
// PressAndHoldButton: a press that is held longer than m_RequireHoldTime
// (game time) raises onHoldEnough once and starts over, even while the
// finger stays down; the fill image shows how far the hold is. A click still
// raises onClick, after a completed hold too. While not interactable it
// ignores the pointer and shows its disabled sprite. Template fields:
// "interactable", "requireHoldTime", "pressScale", "imgTarget" and "imgFill"
// (paths), "sprDisable" (a picture's resource path).
// Main thread only.
#include <string>

#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"

namespace Hostrun {
class Image;
class Sprite;
class Toggle;
}  // namespace Hostrun

namespace Tambro::Game {

class ToggleButton : public Hostrun::Behaviour {
public:
    static constexpr float kKnobX = 25;
    static constexpr float kSlideSeconds = 0.15f;

    Hostrun::Signal<bool> EventHandler;

    Hostrun::Toggle* Toggle() const;
    void SetToggle(Hostrun::Toggle* toggle);

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    void OnValueChanged(bool on);

    Hostrun::Handle<Hostrun::Toggle> m_Toggle;
    Hostrun::Handle<Hostrun::Scenit> m_Bar;
    std::string m_TogglePath, m_BarPath;
};

class PressAndHoldButton : public Hostrun::Behaviour,
                           public Hostrun::IPointerDownHandler,
                           public Hostrun::IPointerUpHandler,
                           public Hostrun::IPointerClickHandler {
public:
    Hostrun::Signal<Hostrun::Scenit*> onHoldEnough;
    Hostrun::Signal<Hostrun::Scenit*> onClick;
    Hostrun::Signal<> onPointerUp;
    bool interactable = true;

    bool pressed() const { return m_IsPointDown; }
    float holdTime() const { return m_PointDownTimer; }

    // Not pressed, the timer and the fill at 0.
    void Reset();

    void OnPointerDown(Hostrun::PointerEventData& data) override;
    void OnPointerUp(Hostrun::PointerEventData& data) override;
    void OnPointerClick(Hostrun::PointerEventData& data) override;
    void OnCreated() override;
    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    bool m_IsPointDown = false;
    float m_PointDownTimer = 0;
    float m_RequireHoldTime = 0.4f;
    Hostrun::Handle<Hostrun::Image> m_ImgTarget, m_ImgFill;
    Hostrun::Handle<Hostrun::Sprite> m_SprDisable, m_SprOrigin;
    float m_PressScale = 0.95f;
    Hostrun::Vec3 m_ScaleOrigin{1, 1, 1};
    bool m_LastInterState = true;
    std::string m_ImgTargetPath, m_ImgFillPath;
};

}  // namespace Tambro::Game
