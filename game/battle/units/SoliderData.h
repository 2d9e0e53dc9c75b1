#pragma once
// One unit's stats and combat state. The hp setter is the only way hit
// points change: at 0 or below it cleans the unit up and sends
// OnSoliderDeath with the unit's id, which the battle manager handles before
// the setter returns. Main thread only.
#include <memory>

#include "game/flow/tables/TDSoldiersConfig.h"

namespace Tambro::Game {

class SoliderBase;

class SoliderData {
public:
    SoliderData(SoliderBase& context, const TDSoldiersConfig& config, float maxHp, float atk)
        : m_MaxHp(maxHp), m_Hp(maxHp), m_Atk(atk), m_Context(&context), m_Config(&config) {}
    SoliderData(const SoliderData&) = delete;
    SoliderData& operator=(const SoliderData&) = delete;

    float maxHp() const { return m_MaxHp; }
    void maxHp(float value) { m_MaxHp = value; }
    float hp() const { return m_Hp; }
    // Clamped to the maximum; at 0 or below: 0, the owner's Clean, then
    // OnSoliderDeath [owner id] - again each time, also when already at 0.
    // Then the owner's HP bar, if it still has one, shows hp / max hp.
    void hp(float value);
    float atk() const { return m_Atk; }
    void atk(float value) { m_Atk = value; }
    float GetRealAtk() const { return m_Atk; }
    const TDSoldiersConfig& config() const { return *m_Config; }
    SoliderBase& context() const { return *m_Context; }

    // The unit aimed at, or null; held weakly, so a unit that is gone reads
    // as none.
    std::shared_ptr<SoliderBase> target() const { return m_Target.lock(); }
    bool hasTarget() const { return !m_Target.expired(); }
    void target(const std::shared_ptr<SoliderBase>& unit) { m_Target = unit; }

    // Set by the controller when the march ends and as its kind attacks;
    // units that are not in are no targets.
    bool canAttack = false;
    bool isInit = false;
    // Seconds since the last attack.
    float attackTime = 0;

private:
    float m_MaxHp;
    float m_Hp;
    float m_Atk;
    SoliderBase* m_Context;
    const TDSoldiersConfig* m_Config;
    std::weak_ptr<SoliderBase> m_Target;
};

}  // namespace Tambro::Game
