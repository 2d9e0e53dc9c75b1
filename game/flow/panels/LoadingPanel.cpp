/*
 * Animates the letters of a loading screen in repeating waves and closes the panel once a scene
 * has loaded. OnUIInit collects the letters and works out the length of a wave; opening starts the
 * first wave and a repeating timer for the later ones. The scene-loaded event hides the panel with
 * its animation, and the close that follows stops the tweens and the timer.
 */
#include "game/flow/panels/LoadingPanel.h"

#include "game/flow/ids/EventID.h"
#include "framework/core/math/RandomHelper.h"
#include "platform/scene/Fields.h"
#include "framework/core/time/Timer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game {

void LoadingPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    Hostrun::Fields::ResolveInto(m_TrsRootTexts, scenit(), m_TrsRootTextsPath);
    m_LoadingTexts.clear();
    if (Hostrun::Scenit* root = m_TrsRootTexts.get()) {
        // The panel is still being switched on, so each letter's own switches
        // up to the root decide whether it counts as active.
        for (Hostrun::UiText* text : root->GetBehavioursInChildren<Hostrun::UiText>(true)) {
            bool on = text->enabled();
            // Walks up from the letter and stops at the first switched-off scenit. The root itself
            // is left out, so its own switch does not matter.
            for (Hostrun::Scenit* s = text->scenit(); on && s != root; s = s->parent()) on = s->activeSelf();
            if (on) m_LoadingTexts.emplace_back(text);
        }
    }
    // The wave ends when its last letter lands: with 10 letters the last starts at 0.9 s and jumps
    // for 0.4 s, which is 10 x 0.1 + 0.3 = 1.3 s. With no letters 0.3 s remains, so the timer
    // interval does not become zero.
    m_TotalDelay = static_cast<float>(m_LoadingTexts.size()) * kLetterDelay + 0.3f;
}

void LoadingPanel::OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {
    RegisterEvent(EventID::OnSceneLoaded, Ostra::OnEvent::Bind<&LoadingPanel::OnSceneLoaded>(this));
    // Opening again without a close would otherwise leave two timers running the waves.
    if (m_TimerId > 0) Ostra::Timer::S()->Cancel(m_TimerId);
    JumpLetters();
    auto jump = [](LoadingPanel& panel, int) { panel.JumpLetters(); };
    m_TimerId = Ostra::Timer::S()->Post2Scale(Ostra::Run<int>(Hostrun::Guarded(this, jump)), m_TotalDelay, -1);
}

void LoadingPanel::JumpLetters() {
    for (size_t i = 0; i < m_LoadingTexts.size(); ++i) {
        Hostrun::UiText* text = m_LoadingTexts[i].get();
        if (!text) continue;
        Hostrun::Scenit* letter = text->scenit();
        // The old jump is ended before position() is read, because that position becomes the
        // landing point of the new jump; a letter caught in mid-air would drift.
        Hostrun::Tweens::Kill(letter, true);
        const float power = Ostra::RandomHelper::Range(0.3f, 0.5f);
        Hostrun::Tweens::Jump(letter, letter->position(), power, 1, kJumpDuration)
            .SetDelay(static_cast<float>(i) * kLetterDelay);
    }
}

void LoadingPanel::StopLetters() {
    for (const auto& text : m_LoadingTexts)
        if (Hostrun::UiText* t = text.get()) Hostrun::Tweens::Kill(t->scenit(), true);
}

void LoadingPanel::OnSceneLoaded(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    // Set before the hide starts, so the listener is in place however soon the animation
    // completes.
    SetOnHideCompletedListener(
        Ostra::Run<>(Hostrun::Guarded(this, [](LoadingPanel& panel) { panel.CloseSelfPanel(); })));
    HideSelfWithAnim();
}

void LoadingPanel::OnClose() {
    AbstractAnimPanel::OnClose();
    StopLetters();
    if (m_TimerId > 0) Ostra::Timer::S()->Cancel(m_TimerId);
    // Marks that no timer is held, so the next open or close does not cancel this id again.
    m_TimerId = -1;
}

void LoadingPanel::Read(const nlohmann::json& fields) {
    AbstractAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "rootTexts", m_TrsRootTextsPath);
}

// The collected letters are remapped along with the root, so that a clone animates its own letters
// and not those of its source.
void LoadingPanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_TrsRootTexts, map);
    for (auto& text : m_LoadingTexts) Hostrun::RemapHandle(text, map);
}

}  // namespace Tambro::Game
