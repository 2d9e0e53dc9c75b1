#pragma once
// Skills and what the skill system needs of them: the skill interface, the
// releaser that is told when its skills start and end, the filters that may
// refuse a release, the pooled record the system keeps per running skill, and
// AbstractSkill, the base that counts run time and can stop itself.
//
// A skill runs between AbstractSkillSystem::ReleaseSkill and its removal; it
// has a SkillInfo exactly while the system holds it. Main thread only.
#include <cstdint>
#include <memory>

#include "framework/core/pools/ObjectPool.h"

namespace Ostra {

class AbstractSkillSystem;
class ISkill;
class SkillInfo;

// kReleased and kRunning are never assigned: a record is kUnInit until it is
// marked for removal.
enum class SkillState : int32_t { kUnInit = 0, kReleased = 1, kRunning = 2, kRemove = 4 };

class ISkillReleaser {
public:
    virtual ~ISkillReleaser() = default;
    virtual void OnSkillRelease(ISkill* skill) = 0;
    virtual void OnSkillRemove(ISkill* skill) = 0;
};

class ISkillReleaseFilter {
public:
    virtual ~ISkillReleaseFilter() = default;
    // Not used by the system.
    virtual int32_t filterSort() const { return 0; }
    virtual bool CheckSkillReleaseAble(ISkill* skill, ISkillReleaser* releaser) = 0;
};

class ISkill {
public:
    virtual ~ISkill() = default;
    virtual SkillInfo* skillInfo() const = 0;
    virtual void skillInfo(SkillInfo* info) = 0;
    virtual AbstractSkillSystem* skillSystem() const = 0;
    virtual ISkillReleaser* skillReleaser() const = 0;
    virtual void DoSkillRelease(AbstractSkillSystem* system, ISkillReleaser* releaser) = 0;
    virtual void DoSkillRemove() = 0;
    virtual void DoSkillUpdate(float deltaTime) = 0;
};

// The system's record of one running skill, from ObjectPool<SkillInfo>. Ids
// count from 1 per allocation until ResetSkillID; a record in the pool has
// id -1.
class SkillInfo final : public ICacheAble, public ICacheType {
public:
    // A record from the pool with the next id; null when the pool may create
    // no more. Given back with Recycle2Cache.
    static SkillInfo* Allocate();
    static void ResetSkillID() { s_NextSkillID = 0; }

    int32_t skillID() const { return m_SkillID; }
    const std::shared_ptr<ISkill>& skill() const { return m_Skill; }
    void skill(std::shared_ptr<ISkill> value) { m_Skill = std::move(value); }
    SkillState skillState() const { return m_SkillState; }
    void skillState(SkillState state) { m_SkillState = state; }

    void Recycle2Cache() override;
    // Also lets go of the skill, so a pooled record keeps nothing alive.
    void OnCacheReset() override;
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

private:
    static inline int32_t s_NextSkillID = 0;
    int32_t m_SkillID = -1;
    SkillState m_SkillState = SkillState::kUnInit;
    std::shared_ptr<ISkill> m_Skill;
    bool m_CacheFlag = false;
};

class AbstractSkill : public ISkill {
public:
    SkillInfo* skillInfo() const override { return m_SkillInfo; }
    void skillInfo(SkillInfo* info) override { m_SkillInfo = info; }
    AbstractSkillSystem* skillSystem() const override { return m_SkillSystem; }
    ISkillReleaser* skillReleaser() const override { return m_SkillReleaser; }
    // Run time 0, then OnSkillRelease, then the releaser's OnSkillRelease.
    void DoSkillRelease(AbstractSkillSystem* system, ISkillReleaser* releaser) override;
    // OnSkillRemove, then the releaser's OnSkillRemove; forgets releaser,
    // record and system.
    void DoSkillRemove() override;
    void DoSkillUpdate(float deltaTime) override;

    // Seconds of updates since the release.
    float runTime() const { return m_RunTime; }
    // Asks the system to remove this skill; safe inside the skill's own
    // update (the record goes at the next Update).
    void StopSelf();

protected:
    virtual void OnSkillUpdate(float /*deltaTime*/) {}
    virtual void OnSkillRelease() {}
    virtual void OnSkillRemove() {}

private:
    float m_RunTime = 0;
    SkillInfo* m_SkillInfo = nullptr;
    AbstractSkillSystem* m_SkillSystem = nullptr;
    ISkillReleaser* m_SkillReleaser = nullptr;
};

}  // namespace Ostra
