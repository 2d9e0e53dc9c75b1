/*
 * Builds endless sequences when a component is enabled. Each component first kills what it still
 * holds, so enabling it again does not stack two motions. Settings take effect at the next
 * enabling, as they are read while the steps are built.
 */
#include "game/battle/anim/SeqAnims.h"

#include <nlohmann/json.hpp>

#include "game/battle/anim/Anim.h"
#include "platform/scene/Fields.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Tweens;

void SeqAnim::OnEnabled() {
    m_Seq.Kill();
    Hostrun::Scenit* s = scenit();
    m_Seq = Tweens::NewSequence();
    if (m_Type == AnimType::Scale)
        m_Seq.Append(Tweens::Scale(s, 1.05f, 0.5f)).Append(Tweens::Scale(s, 1, 0.5f));
    else
        m_Seq.Append(Tweens::PunchRotation(s, {0, 0, 15}, 1, 4, 1));
    m_Seq.SetLoops(-1);
}

void SeqAnim::OnDisabled() { m_Seq.Kill(); }

void SeqAnim::Read(const nlohmann::json& j) {
    Hostrun::Fields::ReadEnum(j, "animType", m_Type, {{"Rotate", AnimType::Rotate}, {"Scale", AnimType::Scale}});
}

// The path is copied beside the handle, since an original that was never enabled may have only the
// path.
SequenceAnim::SequenceAnim(const SequenceAnim& other)
    : Behaviour(other),
      m_TrsPlay(other.m_TrsPlay),
      m_Duration(other.m_Duration),
      m_Angle(other.m_Angle),
      m_TrsPlayPath(other.m_TrsPlayPath) {}

void SequenceAnim::Kill() {
    m_Sequene.Kill();
    m_Sequene2.Kill();
    m_Sequene = {};
    m_Sequene2 = {};
}

void SequenceAnim::OnEnabled() {
    if (!m_TrsPlay && !m_TrsPlayPath.empty()) m_TrsPlay = Hostrun::Fields::Resolve(scenit(), m_TrsPlayPath);
    if (!m_TrsPlay) m_TrsPlay = scenit();
    Hostrun::Scenit* t = m_TrsPlay.get();
    // Comes before the new bob reads its base: stopped at y 0.2, the target then moves between 0.6
    // and -0.2.
    Kill();
    m_Sequene = Anim::PlayPingPongMoveY(t, 0.4f, m_Duration);
    using Hostrun::RotateMode;
    m_Sequene2 = Tweens::NewSequence();
    // The way back aims at rotation 0, not at the rotation the target had.
    m_Sequene2.Append(Tweens::LocalRotate(t, {0, 0, m_Angle}, m_Duration, RotateMode::LocalAxisAdd))
        .Append(Tweens::LocalRotate(t, {0, 0, 0}, m_Duration))
        .Append(Tweens::LocalRotate(t, {0, 0, -m_Angle}, m_Duration, RotateMode::LocalAxisAdd))
        .Append(Tweens::LocalRotate(t, {0, 0, 0}, m_Duration));
    m_Sequene2.SetLoops(-1);
}

void SequenceAnim::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "trsPlay", m_TrsPlayPath);
    Hostrun::Fields::Read(j, "duration", m_Duration);
    Hostrun::Fields::Read(j, "angle", m_Angle);
}

// Without this a clone would go on moving the original's target.
void SequenceAnim::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_TrsPlay, map); }

}  // namespace Tambro::Game
