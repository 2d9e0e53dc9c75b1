#pragma once
// Labels that count: a big number that rolls to a new value over a duration,
// and a count whose change pops the label.
//
// What a caller must know: a roll moves a step a frame in game time (it
// stands still at time scale 0) and always ends exactly on its target, even
// when one frame is longer than the whole roll.
#include <string>

#include "framework/core/bigint/BigInteger.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiText.h"

namespace Ostra {

class NumberUpdateAnim : public Hostrun::Behaviour {
public:
    // The text on its own object unless set.
    Hostrun::Handle<Hostrun::UiText> m_ShowNumberLabel;

    // Shows `unit` followed by the number.
    void InitLabel(const BigInteger& number, const std::string& unit);
    // Rolls from the number shown to `num` over `dur` seconds. While a roll
    // runs only its target changes (its step and duration stay).
    void SetTargetValue(const BigInteger& num, float dur);

    const BigInteger& number() const { return m_Number; }
    bool rolling() const { return m_IsChange; }

    void OnCreated() override;
    void OnFrame() override;

private:
    void Show();

    BigInteger m_Number;
    BigInteger m_TargetNumber;
    BigInteger m_StepValue;
    bool m_IsChange = false;
    float m_Duration = 0;
    float m_Passtime = 0;
    int m_StepCount = 0;
    std::string m_Unit;
};

class TextCountChanger : public Hostrun::Behaviour {
public:
    // The text on its own object unless set.
    Hostrun::Handle<Hostrun::UiText> m_Label;

    // Shows the count; with `anim`, a change from a count above 0 pops first.
    void SetCount(int count, bool anim);
    // To 1.2 over 0.3 s and back to 1 over 0.2 s; a pop still running is
    // killed where it is.
    void PlayPopAnim();

    int count() const { return m_Count; }
    const Hostrun::Tween& tweener() const { return m_Tweener; }

    void OnCreated() override;

private:
    int m_Count = -1;
    Hostrun::Tween m_Tweener;
};

}  // namespace Ostra
