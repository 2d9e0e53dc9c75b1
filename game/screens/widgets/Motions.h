#pragma once
// Two motions that templates carry.
//
// AnimMoveUp: from its first frame the scenit rises, again and again, to a
// local y between 160 and 299 over 3.5 to 5 s after 0.6 to 1.2 s (values
// drawn once); PlayAnim plays one rise with fresh values and starts the next
// when it ends.
//
// RotateSelf: StartRotate turns the scenit a full turn about z every 0.5 s
// until EndRotate, which leaves it at the angle it reached.
// Main thread only.
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace Tambro::Game {

class AnimMoveUp : public Hostrun::Behaviour {
public:
    void OnFirstRun() override;
    void PlayAnim();
};

class RotateSelf : public Hostrun::Behaviour {
public:
    static constexpr float kTurnSeconds = 0.5f;

    void StartRotate();
    void EndRotate();
    bool rotating() const { return m_Anim.IsActive(); }

private:
    Hostrun::Tween m_Anim;
};

}  // namespace Tambro::Game
