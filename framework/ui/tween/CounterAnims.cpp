/*
 * Drives two kinds of number label, one by frame steps and one by a scale tween. A roll is set up
 * by SetTargetValue and advanced in OnFrame, which adds a share of the total difference and then
 * snaps to the target once the duration has passed. The count label changes its text at once and
 * only its scale is animated.
 */
#include "framework/ui/tween/CounterAnims.h"

#include <climits>

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Tweens;
using Hostrun::UiText;

// NumberUpdateAnim -------------------------------------------------------------

void NumberUpdateAnim::OnCreated() {
    if (!m_ShowNumberLabel) m_ShowNumberLabel = scenit()->GetBehaviour<UiText>();
}

void NumberUpdateAnim::Show() {
    if (UiText* label = m_ShowNumberLabel.get()) label->SetText(m_Unit + m_Number.ToString());
}

void NumberUpdateAnim::InitLabel(const BigInteger& number, const std::string& unit) {
    m_Number = number;
    m_Unit = unit;
    Show();
}

void NumberUpdateAnim::SetTargetValue(const BigInteger& num, float dur) {
    if (num == m_Number) return;
    m_TargetNumber = num;
    // The step and elapsed time belong to the roll under way, so a new target shows up only in the
    // final snap.
    if (m_IsChange) return;
    m_Duration = dur;
    m_IsChange = true;
    m_StepValue = m_TargetNumber - m_Number;
}

void NumberUpdateAnim::OnFrame() {
    if (!m_IsChange) return;
    float dt = Hostrun::Clock::DeltaTime();
    // A frame of no game time moves nothing (and would make the step count infinite).
    if (dt <= 0) return;
    m_Passtime += dt;
    float steps = m_Duration / dt;
    // The share follows the frame time: 0 to 100 over 1 second at 0.25 a frame gives 4 steps of
    // 25. The lower bound avoids dividing by zero when the frame outlasts the roll, the upper one
    // a cast that int can't hold.
    m_StepCount = steps >= static_cast<float>(INT_MAX) ? INT_MAX : steps < 1 ? 1 : static_cast<int>(steps);
    m_Number = m_Number + m_StepValue / BigInteger(m_StepCount);
    Show();
    if (m_Passtime >= m_Duration) {
        // Makes up what division or a changed target left over.
        m_Number = m_TargetNumber;
        Show();
        // SetTargetValue doesn't reset this, so the next roll relies on it.
        m_Passtime = 0;
        m_IsChange = false;
    }
}

// TextCountChanger -------------------------------------------------------------

void TextCountChanger::OnCreated() {
    if (!m_Label) m_Label = scenit()->GetBehaviour<UiText>();
}

void TextCountChanger::SetCount(int count, bool anim) {
    // Tests the old count, so it must precede the assignment. The initial -1 keeps the first count
    // from popping.
    if (m_Count > 0 && anim) PlayPopAnim();
    m_Count = count;
    if (UiText* label = m_Label.get()) label->SetText(std::to_string(count));
}

void TextCountChanger::PlayPopAnim() {
    m_Tweener.Kill();
    Hostrun::Scenit* s = scenit();
    Hostrun::Sequence q = Tweens::NewSequence();
    // The end scales are absolute, so a pop killed halfway can't make the next one drift.
    q.Append(Tweens::Scale(s, 1.2f, 0.3f)).Append(Tweens::Scale(s, 1.f, 0.2f));
    q.OnComplete(Hostrun::Guarded(this, [](TextCountChanger& c) { c.m_Tweener = {}; }));
    m_Tweener = q;
}

}  // namespace Ostra
