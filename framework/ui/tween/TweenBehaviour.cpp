/*
 * Runs a move to an end position and keeps the running tween in a member, so that it can be
 * replaced or stopped. The base class decides only whether to start by itself; the derived class
 * builds the tween. The start position is settled once, before the first move, and later starts
 * reuse it.
 */
#include "framework/ui/tween/TweenBehaviour.h"

#include <stdexcept>
#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Scenit;
using Hostrun::Tweens;

namespace Fields = Hostrun::Fields;

void TweenBehaviour::OnFirstRun() {
    // The 0 leaves the choice of delay to the override: a position move then uses its own
    // m_DelayTime.
    if (m_AutoPlayOnStart) StartAnim(0);
}

void TweenBehaviour::Read(const nlohmann::json& j) {
    Fields::Read(j, "autoPlayOnStart", m_AutoPlayOnStart);
    Fields::Read(j, "isLoop", m_IsLoop);
}

void PositionTweenBehaviour::InitStart() {
    // Syncing again on a later start would take the place the last move reached as the new start.
    if (m_HasInit) return;
    m_HasInit = true;
    if (m_AutoSyncStartPosition)
        m_StartPos = m_IsLocalPosition ? scenit()->localPosition() : scenit()->position();
}

void PositionTweenBehaviour::OnCreated() { InitStart(); }

void PositionTweenBehaviour::StartAnim(float delayTime) {
    Scenit* s = scenit();
    if (!s) return;
    InitStart();
    // Two moves of one position would fight; the new one wins.
    m_Tweener.Kill();
    if (m_IsLocalPosition) {
        // The object jumps to its start at once, even when the move itself is delayed.
        if (m_AdjustStartPosition) s->SetLocalPosition(m_StartPos);
        m_Tweener = Tweens::LocalMove(s, m_EndPosition, m_Duration).SetEase(m_EaseMode, m_V0, m_V1);
    } else {
        if (m_AdjustStartPosition) s->SetPosition(m_StartPos);
        m_Tweener = Tweens::Move(s, m_EndPosition, m_Duration).SetEase(m_EaseMode);
    }
    // A zero argument counts as not given: with m_DelayTime at 0.5, StartAnim(0) waits 0.5 s.
    float delay = delayTime > 0 ? delayTime : m_DelayTime > 0 ? m_DelayTime : 0;
    if (delay > 0) m_Tweener.SetDelay(delay);
    // Drops the finished tween, so tweener() doesn't keep referring to it.
    m_Tweener.OnComplete(Hostrun::Guarded(this, [](PositionTweenBehaviour& b) { b.m_Tweener = {}; }));
}

void PositionTweenBehaviour::StopAnim() {
    m_Tweener.Kill();
    m_Tweener = {};
}

void PositionTweenBehaviour::Read(const nlohmann::json& j) {
    TweenBehaviour::Read(j);
    Fields::Read(j, "delayTime", m_DelayTime);
    Fields::Read(j, "isLocalPosition", m_IsLocalPosition);
    Fields::Read(j, "autoSyncStartPosition", m_AutoSyncStartPosition);
    Fields::Read(j, "adjustStartPosition", m_AdjustStartPosition);
    Fields::Read(j, "startPos", m_StartPos);
    Fields::Read(j, "endPosition", m_EndPosition);
    Fields::Read(j, "duration", m_Duration);
    std::string ease;
    Fields::Read(j, "easeMode", ease);
    // A missing or empty name keeps the ease already set; an unknown one throws.
    if (!ease.empty() && !Hostrun::ParseEase(ease, m_EaseMode))
        throw std::invalid_argument("easeMode: unknown ease \"" + ease + "\"");
    Fields::Read(j, "v0", m_V0);
    Fields::Read(j, "v1", m_V1);
}

}  // namespace Ostra
