/*
 * Runs endless motions as tweens on the scenit, either by looping one tween or by starting a new
 * one from the completion of the last.
 */
#include "game/screens/widgets/Motions.h"

#include "game/flow/util/EngineRandom.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

namespace {

Hostrun::Tween Rise(Hostrun::Scenit* s) {
    const float to = static_cast<float>(EngineRandom::Range(160, 300));
    return Hostrun::Tweens::LocalMoveY(s, to, EngineRandom::Range(3.5f, 5.0f))
        .SetDelay(EngineRandom::Range(0.6f, 1.2f));
}

}  // namespace

void AnimMoveUp::OnFirstRun() { Rise(scenit()).SetLoops(-1, Hostrun::LoopType::Restart); }

void AnimMoveUp::PlayAnim() {
    Rise(scenit()).OnComplete(Hostrun::Guarded(this, &AnimMoveUp::PlayAnim));
}

void RotateSelf::StartRotate() {
    // A second call during a turn is ignored, so turns never stack.
    if (m_Anim.IsActive()) return;
    m_Anim = Hostrun::Tweens::LocalRotate(scenit(), {0, 0, 360}, kTurnSeconds, Hostrun::RotateMode::Beyond360)
                 .SetLoops(-1, Hostrun::LoopType::Restart);
}

void RotateSelf::EndRotate() {
    if (!m_Anim.IsActive()) return;
    Hostrun::Tweens::Kill(scenit());
    // Clearing the handle makes rotating() false and lets StartRotate begin again.
    m_Anim = {};
}

}  // namespace Tambro::Game
