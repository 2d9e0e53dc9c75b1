/*
 * Binds the column titles of the soldier table to the row's members and provides a lookup for ids
 * that must exist. Parsing fills the rows through this binding, and GetSoliderById then reads them
 * from the table's cache, throwing where GetData would return null.
 */
#include "game/flow/tables/TDSoldiersConfig.h"

#include <stdexcept>

namespace Tambro::Game {

std::span<const TDSoldiersConfig::Column> TDSoldiersConfig::Columns() {
    using T = TDSoldiersConfig;
    // Static because the returned span only points at the array. Titles are matched by name, so
    // the order here need not follow the file's.
    static constexpr Column columns[] = {
        {"ID", &T::m_ID},
        {"Name", &T::m_Name},
        {"Des", &T::m_Des},
        {"IsSolider", &T::m_IsSolider},
        {"Unlock", &T::m_Unlock},
        {"UnlockType", &T::m_UnlockType},
        {"UnlockProgress", &T::m_UnlockProgress},
        {"MaxNum", &T::m_MaxNum},
        {"Icon", &T::m_Icon},
        {"Prefab", &T::m_Prefab},
        {"Bullet", &T::m_Bullet},
        {"AtkSound", &T::m_AtkSound},
        {"IdleSound", &T::m_IdleSound},
        {"ShowAtkSpeed", &T::m_ShowAtkSpeed},
        {"AtkTime", &T::m_AtkTime},
        {"Atk", &T::m_Atk},
        {"MoveSpeed", &T::m_MoveSpeed},
        {"AtkTimeOffset", &T::m_AtkTimeOffset},
        {"HeightOffset", &T::m_HeightOffset},
        {"BulletSpeed", &T::m_BulletSpeed},
        {"AtkCount", &T::m_AtkCount},
        {"AtkRange", &T::m_AtkRange},
        {"Hp", &T::m_Hp},
        {"Power", &T::m_Power},
        {"Reward", &T::m_Reward},
        {"DelayTime", &T::m_DelayTime},
        {"IsFarAtk", &T::m_IsFarAtk},
        {"Stage", &T::m_Stage},
        {"Shapes", &T::m_Shapes},
    };
    return columns;
}

const TDSoldiersConfig& TDSoldiersConfigTable::GetSoliderById(int32_t id) {
    // Bypasses GetData, so a miss logs no warning.
    const auto& cache = Store().m_DataCache;
    auto it = cache.find(id);
    if (it == cache.end()) throw std::out_of_range("SoldiersConfig has no soldier " + std::to_string(id));
    // Refers to the table's own row, not a copy.
    return *it->second;
}

}  // namespace Tambro::Game
