#pragma once
// Soldiers, enemies and the player's bases: "config/SoldiersConfig.txt".
// Ids with fixed roles: 41 to 47 are the soldiers of the first-play battle
// (a new player's deployment slots), 1000 is the seventh sign-in day's
// soldier (always the last slot), 10000 + stage is the base of that stage
// (10000 itself the first-play battle's). Name and Des are language keys.
//
// The file order matters: new save entries follow it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

class TDSoldiersConfig : public Ostra::TDRow<TDSoldiersConfig> {
public:
    int32_t iD() const { return m_ID; }
    const std::string& name() const { return m_Name; }
    const std::string& des() const { return m_Des; }
    // A deployable soldier (not an enemy, not a base).
    bool isSolider() const { return m_IsSolider; }
    // Unlocked from the start.
    bool unlock() const { return m_Unlock; }
    // 0 rewarded videos, 1 levels passed, 2 coins paid, 3 play days, 4 best
    // endless level - 1; unlockProgress is the threshold or the price.
    int32_t unlockType() const { return m_UnlockType; }
    int32_t unlockProgress() const { return m_UnlockProgress; }
    // Groups per battle before the upgrade and the sign-in bonus.
    int32_t maxNum() const { return m_MaxNum; }
    const std::string& icon() const { return m_Icon; }
    const std::string& prefab() const { return m_Prefab; }
    const std::string& bullet() const { return m_Bullet; }
    const std::string& atkSound() const { return m_AtkSound; }
    const std::string& idleSound() const { return m_IdleSound; }
    // Shown in the barracks and tips only.
    float showAtkSpeed() const { return m_ShowAtkSpeed; }
    // Seconds between two attacks.
    float atkTime() const { return m_AtkTime; }
    float atk() const { return m_Atk; }
    // World units per second.
    float moveSpeed() const { return m_MoveSpeed; }
    // Seconds from the start of an attack to its hit or shot.
    float atkTimeOffset() const { return m_AtkTimeOffset; }
    // Arc height of lobbed projectiles.
    float heightOffset() const { return m_HeightOffset; }
    float bulletSpeed() const { return m_BulletSpeed; }
    // Shots, bombs, rockets or pellets per attack.
    int32_t atkCount() const { return m_AtkCount; }
    // Blast radius of its projectiles, world units.
    float atkRange() const { return m_AtkRange; }
    float hp() const { return m_Hp; }
    // Power to deploy one group.
    int32_t power() const { return m_Power; }
    // Coins when an enemy of this row dies.
    int32_t reward() const { return m_Reward; }
    // Seconds an enemy waits after it appears before it marches.
    float delayTime() const { return m_DelayTime; }
    bool isFarAtk() const { return m_IsFarAtk; }
    int32_t stage() const { return m_Stage; }
    // The Shape row one deployed group uses.
    int32_t shapes() const { return m_Shapes; }

    int32_t TableKey() const { return m_ID; }
    static std::span<const Column> Columns();

private:
    int32_t m_ID = 0;
    std::string m_Name;
    std::string m_Des;
    bool m_IsSolider = false;
    bool m_Unlock = false;
    int32_t m_UnlockType = 0;
    int32_t m_UnlockProgress = 0;
    int32_t m_MaxNum = 0;
    std::string m_Icon;
    std::string m_Prefab;
    std::string m_Bullet;
    std::string m_AtkSound;
    std::string m_IdleSound;
    float m_ShowAtkSpeed = 0;
    float m_AtkTime = 0;
    float m_Atk = 0;
    float m_MoveSpeed = 0;
    float m_AtkTimeOffset = 0;
    float m_HeightOffset = 0;
    float m_BulletSpeed = 0;
    int32_t m_AtkCount = 0;
    float m_AtkRange = 0;
    float m_Hp = 0;
    int32_t m_Power = 0;
    int32_t m_Reward = 0;
    float m_DelayTime = 0;
    bool m_IsFarAtk = false;
    int32_t m_Stage = 0;
    int32_t m_Shapes = 0;
};

class TDSoldiersConfigTable : public Ostra::TDTable<TDSoldiersConfigTable, TDSoldiersConfig> {
public:
    static constexpr std::string_view TableName = "SoldiersConfig";

    // The row of an id that must exist; std::out_of_range when it does not.
    // Unlike GetData it never warns: callers pass ids from this table or
    // from save entries built from it.
    static const TDSoldiersConfig& GetSoliderById(int32_t id);
};

}  // namespace Tambro::Game
