/*
 * Recomputes the scenit's placement from the target's current position, once when a target is set
 * in code and again after a frame, so nothing accumulates. With no target the scenit keeps its
 * last transform.
 */
#include "framework/ui/world/FollowTarget.h"

#include "platform/scene/Fields.h"

namespace Ostra {

using Hostrun::Vec3;

void FollowTarget::target(Hostrun::Scenit* value) {
    m_Target = value;
    Follow();
}

void FollowTarget::Follow() {
    Hostrun::Scenit* followed = m_Target.get();
    if (!followed) return;
    // Target (3, 7, 4), axis (1, 0, 1) and offset (0, 5, -10) give (3, 5, -6).
    scenit()->SetPosition(Vec3::Scale(followed->position(), m_Axis) + m_Offset);
    // A zero offset has no direction to look along.
    if (m_LookAtTarget && m_Offset.Length() > 0) scenit()->SetRotation(Hostrun::Quat::LookRotation(-m_Offset));
}

void FollowTarget::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Target, scenit(), m_TargetPath);
}

void FollowTarget::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "target", m_TargetPath);
    Hostrun::Fields::Read(j, "offset", m_Offset);
    Hostrun::Fields::Read(j, "axis", m_Axis);
    Hostrun::Fields::Read(j, "lookAtTarget", m_LookAtTarget);
}

void FollowTarget::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Target, map); }

}  // namespace Ostra
