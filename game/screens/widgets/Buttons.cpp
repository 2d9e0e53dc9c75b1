/*
 * Gives a toggle a sliding knob and turns a pointer press into a timed hold. In both widgets Read
 * only stores paths and settings, and OnCreated turns the paths into handles, so Read has to come
 * first for template values to count. From then on the toggle's own signal drives the knob. The
 * hold is split between the pointer calls, which set or clear the pressed flag and timer, and
 * OnFrame, which advances the timer and raises the hold signal.
 */
#include "game/screens/widgets/Buttons.h"

#include "game/screens/common/ScreenParts.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/widgets/Toggle.h"

namespace Tambro::Game {

// ToggleButton ---------------------------------------------------------------

Hostrun::Toggle* ToggleButton::Toggle() const { return m_Toggle.get(); }
void ToggleButton::SetToggle(Hostrun::Toggle* toggle) { m_Toggle = toggle; }

// A toggle found through the path wins over one on the same scenit. Without either, the method
// stops before placing the knob or listening for changes.
void ToggleButton::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Toggle, scenit(), m_TogglePath);
    if (!m_Toggle) m_Toggle = scenit()->GetBehaviour<Hostrun::Toggle>();
    if (!m_Bar && !m_BarPath.empty()) m_Bar = Hostrun::Fields::Resolve(scenit(), m_BarPath);
    Hostrun::Toggle* toggle = m_Toggle.get();
    if (!toggle) return;
    // The knob is put in place without a tween, so a switch that starts on shows x = 25 at once
    // instead of sliding there. Only x is replaced; y and z keep the template's values.
    if (Hostrun::Scenit* bar = m_Bar.get()) {
        Hostrun::Vec3 p = bar->localPosition();
        p.x = toggle->isOn() ? kKnobX : -kKnobX;
        bar->SetLocalPosition(p);
    }
    toggle->onValueChanged.Add(Hostrun::Guarded(this, &ToggleButton::OnValueChanged));
}

// The slide is only started here, so EventHandler's listeners hear the new state while the knob is
// still moving.
void ToggleButton::OnValueChanged(bool on) {
    if (Hostrun::Scenit* bar = m_Bar.get()) Hostrun::Tweens::LocalMoveX(bar, on ? kKnobX : -kKnobX, kSlideSeconds);
    if (!EventHandler.empty()) EventHandler(on);
}

void ToggleButton::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "toggle", m_TogglePath);
    Hostrun::Fields::Read(fields, "bar", m_BarPath);
}

void ToggleButton::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Toggle, map);
    Hostrun::RemapHandle(m_Bar, map);
}

// PressAndHoldButton ------------------------------------------------------------

void PressAndHoldButton::OnCreated() {
    // Presses multiply this stored scale, not the current one, so repeated presses don't shrink
    // the scenit further: from 1 with a press scale of 0.95, each press gives 0.95.
    m_ScaleOrigin = scenit()->localScale();
    m_LastInterState = interactable;
    Hostrun::Fields::ResolveInto(m_ImgTarget, scenit(), m_ImgTargetPath);
    Hostrun::Fields::ResolveInto(m_ImgFill, scenit(), m_ImgFillPath);
    if (!m_ImgTarget) m_ImgTarget = scenit()->GetBehaviour<Hostrun::Image>();
    if (Hostrun::Image* target = m_ImgTarget.get()) m_SprOrigin = target->sprite();
}

// Leaves the scale alone: after a completed hold the scenit stays shrunk until OnPointerUp
// restores it.
void PressAndHoldButton::Reset() {
    m_IsPointDown = false;
    m_PointDownTimer = 0;
    if (Hostrun::Image* fill = m_ImgFill.get()) fill->SetFillAmount(0);
}

void PressAndHoldButton::OnPointerDown(Hostrun::PointerEventData& /*data*/) {
    if (!interactable) return;
    m_IsPointDown = true;
    m_PointDownTimer = 0;
    scenit()->SetLocalScale(m_ScaleOrigin * m_PressScale);
}

void PressAndHoldButton::OnFrame() {
    if (m_IsPointDown) {
        m_PointDownTimer += Hostrun::Clock::DeltaTime();
        // The time must exceed the limit: with 0.4 s and frames of 0.15 s, the signal comes on the
        // third frame, at 0.45 s. Reset follows the signal, so handlers can still read holdTime(),
        // and it clears the pressed flag, so another hold needs a new press.
        if (m_PointDownTimer > m_RequireHoldTime) {
            onHoldEnough(scenit());
            Reset();
        }
        if (Hostrun::Image* fill = m_ImgFill.get()) fill->SetFillAmount(m_PointDownTimer / m_RequireHoldTime);
    }
    Hostrun::Image* target = m_ImgTarget.get();
    // The last state is updated only when the sprite can really be swapped; without a target or a
    // disabled sprite the picture stays as it is.
    if (interactable != m_LastInterState && target && m_SprDisable) {
        m_LastInterState = interactable;
        target->SetSprite(interactable ? m_SprOrigin.get() : m_SprDisable.get());
    }
}

// Reset runs before the signal, so handlers of onPointerUp find pressed() false and the timer at
// 0.
void PressAndHoldButton::OnPointerUp(Hostrun::PointerEventData& /*data*/) {
    if (!interactable) return;
    Reset();
    scenit()->SetLocalScale(m_ScaleOrigin);
    onPointerUp();
}

void PressAndHoldButton::OnPointerClick(Hostrun::PointerEventData& /*data*/) {
    if (interactable) onClick(scenit());
}

void PressAndHoldButton::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "interactable", interactable);
    Hostrun::Fields::Read(fields, "requireHoldTime", m_RequireHoldTime);
    Hostrun::Fields::Read(fields, "pressScale", m_PressScale);
    Hostrun::Fields::Read(fields, "imgTarget", m_ImgTargetPath);
    Hostrun::Fields::Read(fields, "imgFill", m_ImgFillPath);
    std::string disabled;
    Hostrun::Fields::Read(fields, "sprDisable", disabled);
    if (!disabled.empty()) m_SprDisable = ScreenParts::LoadSprite(disabled);
}

void PressAndHoldButton::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_ImgTarget, map);
    Hostrun::RemapHandle(m_ImgFill, map);
}

}  // namespace Tambro::Game
