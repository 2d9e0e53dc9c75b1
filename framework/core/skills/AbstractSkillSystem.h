#pragma once
// Runs skills on behalf of their releasers: filters may refuse a release,
// Update advances every running skill, and a removed skill's record stays,
// marked kRemove, until the next Update takes it out and pools it. Update
// walks the records from the last to the first, so skills may stop themselves
// or others during it; a paused system neither updates nor removes anything.
//
// The system holds each running skill (and keeps a removed one alive until
// its Update ends, so a skill can stop itself mid-call). Filters and
// releasers are not owned: unregister a filter, and remove a releaser's
// skills, before either goes. Destroying the system removes its skills.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/skills/Skill.h"

namespace Ostra {

class AbstractSkillSystem {
public:
    AbstractSkillSystem() = default;
    AbstractSkillSystem(const AbstractSkillSystem&) = delete;
    AbstractSkillSystem& operator=(const AbstractSkillSystem&) = delete;
    virtual ~AbstractSkillSystem();

    // A filter registered twice is asked once.
    void RegisterSkillFilter(ISkillReleaseFilter* filter);
    void UnRegisterSkillFilter(ISkillReleaseFilter* filter);

    // False for a null skill, for one released already ("Skill Already
    // Release." is logged) and when a filter refuses (the last registered is
    // asked first).
    bool ReleaseSkill(std::shared_ptr<ISkill> skill, ISkillReleaser* releaser);
    void RemoveSkill(ISkill* skill);
    void RemoveAllSkill();
    void RemoveSkillByReleaser(ISkillReleaser* releaser);
    void Update(float time);
    // Marks the record kRemove and ends its skill; the record itself goes at
    // the next Update.
    void DoSkillRemove(SkillInfo* info);

    bool isPause() const { return m_IsPause; }
    void isPause(bool pause) { m_IsPause = pause; }
    // The records, in release order, including those marked for removal.
    const std::vector<SkillInfo*>& skillInfoList() const { return m_SkillInfoList; }

private:
    std::vector<ISkillReleaseFilter*> m_SkillFilterList;
    std::vector<SkillInfo*> m_SkillInfoList;  // pooled, given back by Update
    // Skills removed since the last Update ended, kept alive while one of
    // them may still be inside its own call.
    std::vector<std::shared_ptr<ISkill>> m_Retired;
    int m_UpdateDepth = 0;
    bool m_IsPause = false;
};

}  // namespace Ostra
