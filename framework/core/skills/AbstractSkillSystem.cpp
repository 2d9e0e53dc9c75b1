/*
 * Carries a skill through three stages. ReleaseSkill ties the skill and a pooled record to each
 * other, DoSkillRemove cuts that tie and parks the skill in m_Retired, and a later Update erases
 * the emptied record and recycles it. Every removal path ends in DoSkillRemove, whose hooks may
 * call back into the system, so the loops go by index and check the size again instead of holding
 * iterators.
 */
#include "framework/core/skills/AbstractSkillSystem.h"

#include <algorithm>

#include "framework/core/log/Log.h"

namespace Ostra {

AbstractSkillSystem::~AbstractSkillSystem() {
    RemoveAllSkill();
    // RemoveAllSkill only empties the records. No Update follows to recycle them, so that happens
    // here.
    for (SkillInfo* info : m_SkillInfoList) info->Recycle2Cache();
}

void AbstractSkillSystem::RegisterSkillFilter(ISkillReleaseFilter* filter) {
    if (!filter || std::find(m_SkillFilterList.begin(), m_SkillFilterList.end(), filter) != m_SkillFilterList.end())
        return;
    m_SkillFilterList.push_back(filter);
}

void AbstractSkillSystem::UnRegisterSkillFilter(ISkillReleaseFilter* filter) {
    std::erase(m_SkillFilterList, filter);
}

bool AbstractSkillSystem::ReleaseSkill(std::shared_ptr<ISkill> skill, ISkillReleaser* releaser) {
    if (!skill) return false;
    if (skill->skillInfo()) {
        Log::w("Skill Already Release.");
        return false;
    }
    // A refusal ends the loop before anything is linked, so the refused skill can be offered again
    // later.
    for (auto it = m_SkillFilterList.rbegin(); it != m_SkillFilterList.rend(); ++it)
        if (!(*it)->CheckSkillReleaseAble(skill.get(), releaser)) return false;
    SkillInfo* info = SkillInfo::Allocate();
    if (!info) return false;
    info->skill(skill);
    skill->skillInfo(info);
    m_SkillInfoList.push_back(info);
    skill->DoSkillRelease(this, releaser);
    return true;
}

void AbstractSkillSystem::DoSkillRemove(SkillInfo* info) {
    if (!info) return;
    info->skillState(SkillState::kRemove);
    if (!info->skill()) return;
    // This copy keeps the skill alive once the record drops its own reference below.
    std::shared_ptr<ISkill> skill = info->skill();
    skill->DoSkillRemove();
    skill->skillInfo(nullptr);
    info->skill(nullptr);
    m_Retired.push_back(std::move(skill));
}

void AbstractSkillSystem::RemoveSkill(ISkill* skill) {
    if (skill) DoSkillRemove(skill->skillInfo());
}

void AbstractSkillSystem::RemoveAllSkill() {
    for (size_t i = m_SkillInfoList.size(); i-- > 0;)
        if (i < m_SkillInfoList.size() && m_SkillInfoList[i]->skill()) DoSkillRemove(m_SkillInfoList[i]);
}

void AbstractSkillSystem::RemoveSkillByReleaser(ISkillReleaser* releaser) {
    if (!releaser) return;
    for (size_t i = m_SkillInfoList.size(); i-- > 0;) {
        if (i >= m_SkillInfoList.size()) continue;
        const auto& skill = m_SkillInfoList[i]->skill();
        if (skill && skill->skillReleaser() == releaser) DoSkillRemove(m_SkillInfoList[i]);
    }
}

void AbstractSkillSystem::Update(float time) {
    if (m_IsPause) return;
    // Counts nested calls: an Update made from inside a hook must not clear m_Retired while an
    // outer skill is still on the stack.
    ++m_UpdateDepth;
    for (size_t i = m_SkillInfoList.size(); i-- > 0;) {
        if (i >= m_SkillInfoList.size()) continue;  // only a nested Update shrinks the list
        SkillInfo* info = m_SkillInfoList[i];
        if (info->skillState() != SkillState::kRemove && info->skill()) {
            std::shared_ptr<ISkill> skill = info->skill();
            skill->DoSkillUpdate(time);
        } else {
            DoSkillRemove(info);
            // Erasing shifts only entries the walk has passed: with three records, erasing index 1
            // moves index 2 down to 1, and the walk goes on at 0.
            m_SkillInfoList.erase(m_SkillInfoList.begin() + static_cast<std::ptrdiff_t>(i));
            info->Recycle2Cache();
        }
    }
    if (--m_UpdateDepth == 0) m_Retired.clear();
}

}  // namespace Ostra
