#pragma once
// The levels: "config/LevelConfig.txt", one row per level with its enemy
// waves, spawn interval and level-box offers. Id 0 is the first-play battle;
// 1 to count - 1 are the regular levels, without gaps.
//
// The Enemies cell is rounds split by ";" (empty parts kept: an empty round),
// groups split by "|" (empty ones skipped), each group "id,level,count,shape"
// giving `count` queue entries, at most kMaxEnemyGroups in a level. A group
// with fewer than three numbers, fewer than four with a count above 0, or a
// count past that bound stops the table's parse with a TableReadError naming
// the file, the line and the column; the rows read before it stay.
//
// The BoxInfo cell is "0" or empty for no box, else entries split by "|",
// each "Type,soldier,amount,weight" with Type a LevelBoxType name.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

// One enemy group to spawn: soldier row, upgrade level (attack and health),
// round index from 0, Shape row of its formation.
struct LevelEnemyInfo {
    int32_t id = 0;
    int32_t lv = 0;
    int32_t round = 0;
    int32_t shape = 0;
    friend bool operator==(const LevelEnemyInfo&, const LevelEnemyInfo&) = default;
};

enum class LevelBoxType : int32_t { None = 0, Power = 1, TryUse = 2, AssistsArmy = 3, MixProb = 4 };

// One level-box offer.
struct LevelBoxInfo {
    LevelBoxType type = LevelBoxType::None;
    int32_t soliderId = 0;
    int32_t num = 0;
    int32_t weight = 0;
    friend bool operator==(const LevelBoxInfo&, const LevelBoxInfo&) = default;
};

class TDLevelConfig : public Ostra::TDRow<TDLevelConfig> {
public:
    // Groups a level may queue: one spawns per refresh interval, so this is
    // hours of play, far beyond any level, yet a hostile count cannot take
    // the memory of the machine.
    static constexpr int32_t kMaxEnemyGroups = 10000;

    int32_t iD() const { return m_ID; }
    const std::string& enemies() const { return m_Enemies; }
    float refreshTime() const { return m_RefreshTime; }
    // Read and not used by the game.
    int32_t reward() const { return m_Reward; }
    const std::string& boxInfo() const { return m_BoxInfo; }
    // Rounds in order, each the groups to spawn in it.
    const std::vector<std::vector<LevelEnemyInfo>>& lstEnemy() const { return m_LstEnemy; }

    int32_t TableKey() const { return m_ID; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"ID", &TDLevelConfig::m_ID},
                                             {"Enemies", &TDLevelConfig::m_Enemies},
                                             {"RefreshTime", &TDLevelConfig::m_RefreshTime},
                                             {"Reward", &TDLevelConfig::m_Reward},
                                             {"BoxInfo", &TDLevelConfig::m_BoxInfo}};
        return columns;
    }
    // Parses the Enemies cell into lstEnemy.
    void Reset();

    // The rounds of an Enemies cell; throws TableCellError for a malformed
    // group or too many.
    static std::vector<std::vector<LevelEnemyInfo>> ParseEnemies(std::string_view cell, int32_t levelId);

private:
    int32_t m_ID = 0;
    std::string m_Enemies;
    float m_RefreshTime = 0;
    int32_t m_Reward = 0;
    std::string m_BoxInfo;
    std::vector<std::vector<LevelEnemyInfo>> m_LstEnemy;
};

class TDLevelConfigTable : public Ostra::TDTable<TDLevelConfigTable, TDLevelConfig> {
public:
    static constexpr std::string_view TableName = "LevelConfig";

    // The row of `key`, else the last row in file order, without a warning:
    // endless mode runs past the last level and keeps playing it. Null, with
    // an error, only when the table has no rows.
    static const TDLevelConfig* GetDataBySaveData(int32_t key);

    // The level's box offer: none for "0", an empty cell or a level without a
    // row; one entry as it stands; of several, one picked by weight. A
    // malformed entry (fewer than four fields, an amount that is not a whole
    // number) is logged as an error and gives none.
    static std::optional<LevelBoxInfo> GetLevelBoxInfo(int32_t levelId);
    // The offers of a BoxInfo cell, in order; nothing when it holds none or is
    // malformed (the reason in `error`).
    static std::optional<std::vector<LevelBoxInfo>> ParseBoxInfo(std::string_view cell, std::string* error);
};

// The LevelBoxType of a name, matched with exact case; None for any other.
LevelBoxType LevelBoxTypeOf(std::string_view name);

}  // namespace Tambro::Game
