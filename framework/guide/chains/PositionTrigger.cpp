/*
 * Moves a threshold along one axis for as long as the watched coordinate has reached it, asking
 * the callback for each next distance. Until Init has set a position getter, Update does nothing.
 */
#include "framework/guide/chains/PositionTrigger.h"

namespace Ostra {

void PositionTrigger::Init(Hostrun::Vec3 initTriggerPos, TargetPositionGetter positionGetter, OnTriggerActive callBack,
                           DirMode dirMode) {
    m_TriggerPosition = initTriggerPos;
    m_PositionGetter = std::move(positionGetter);
    m_OnTriggerActive = std::move(callBack);
    m_DirMode = dirMode;
    INDEX = static_cast<int32_t>(dirMode);
}

float& PositionTrigger::Axis(Hostrun::Vec3& v, int32_t index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }

float PositionTrigger::Axis(const Hostrun::Vec3& v, int32_t index) {
    return index == 0 ? v.x : index == 1 ? v.y : v.z;
}

void PositionTrigger::Update() {
    if (!m_PositionGetter) return;
    const Hostrun::Vec3 watched = m_PositionGetter();
    while (IsPassTrigger(watched)) {
        const float step = m_OnTriggerActive ? m_OnTriggerActive() : 0;
        Axis(m_TriggerPosition, INDEX) += step;
        // The step is added before this test, so -3 still moves a threshold of 10 back to 7. The
        // negated form also ends the loop on NaN, and a missing callback counts as a step of 0.
        if (!(step > 0)) break;
    }
}

void PositionTrigger::AddTriggerOffset(float value) { Axis(m_TriggerPosition, INDEX) += value; }

bool PositionTrigger::IsPassTrigger(Hostrun::Vec3 targetPosition) const {
    return Axis(targetPosition, INDEX) >= Axis(m_TriggerPosition, INDEX);
}

}  // namespace Ostra
