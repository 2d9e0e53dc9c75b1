/*
 * Takes skill records from the shared pool and returns them, and wraps a skill's own hooks in the
 * bookkeeping the system relies on. The system calls the Do methods; StopSelf goes the other way,
 * through RemoveSkill, and comes back in DoSkillRemove.
 */
#include "framework/core/skills/Skill.h"

#include "framework/core/skills/AbstractSkillSystem.h"

namespace Ostra {

SkillInfo* SkillInfo::Allocate() {
    std::unique_ptr<SkillInfo> made = ObjectPool<SkillInfo>::S().Allocate();
    if (!made) return nullptr;
    made->m_SkillID = ++s_NextSkillID;
    return made.release();  // given back through Recycle2Cache
}

void SkillInfo::Recycle2Cache() {
    if (m_CacheFlag) return;
    ObjectPool<SkillInfo>::S().Recycle(std::unique_ptr<SkillInfo>(this));
}

void SkillInfo::OnCacheReset() {
    m_SkillID = -1;
    m_SkillState = SkillState::kUnInit;
    m_Skill.reset();
}

void AbstractSkill::DoSkillRelease(AbstractSkillSystem* system, ISkillReleaser* releaser) {
    m_RunTime = 0;
    m_SkillSystem = system;
    m_SkillReleaser = releaser;
    OnSkillRelease();
    // Read again after the hook: a skill that stopped itself in OnSkillRelease has no releaser by
    // now, so none is told of a start.
    if (m_SkillReleaser) m_SkillReleaser->OnSkillRelease(this);
}

void AbstractSkill::DoSkillRemove() {
    OnSkillRemove();
    if (ISkillReleaser* releaser = std::exchange(m_SkillReleaser, nullptr)) releaser->OnSkillRemove(this);
    m_SkillInfo = nullptr;
    m_SkillSystem = nullptr;
}

void AbstractSkill::DoSkillUpdate(float deltaTime) {
    m_RunTime += deltaTime;
    OnSkillUpdate(deltaTime);
}

void AbstractSkill::StopSelf() {
    if (m_SkillSystem) m_SkillSystem->RemoveSkill(this);
}

}  // namespace Ostra
