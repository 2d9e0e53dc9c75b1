/*
 * Describes two tables to the shared table code, a row class and a table class for each. The row
 * class lists its columns and its key, and the table class supplies the name; loading, lookup and
 * messages come from the bases. Columns and fields must therefore be kept in step by hand.
 */
#pragma once
// The achievement tables, "config/achievement.txt" and
// "config/achievement_type.txt". No screen or rule uses them and the start
// does not load them; they load and answer like every other table when
// something reads them through their descriptors.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

// The accessors are read-only; the fields are filled through the member pointers that Columns()
// hands to the base.
class TDAchievement : public Ostra::TDRow<TDAchievement> {
public:
    int32_t id() const { return m_Id; }
    int32_t group() const { return m_Group; }
    int32_t rewardGold() const { return m_RewardGold; }
    const std::string& describe() const { return m_Describe; }
    int32_t condition1() const { return m_Condition1; }
    int32_t title() const { return m_Title; }
    int32_t condition2() const { return m_Condition2; }

    // The key GetData looks up. Ids have to be unique: a second row with the same id is reported
    // and the first one stays.
    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        // Each pair joins a header text to the field that takes the cell. The array is static
        // because the returned span only points to it.
        static constexpr Column columns[] = {{"Id", &TDAchievement::m_Id},
                                             {"Group", &TDAchievement::m_Group},
                                             {"RewardGold", &TDAchievement::m_RewardGold},
                                             {"Describe", &TDAchievement::m_Describe},
                                             {"Condition1", &TDAchievement::m_Condition1},
                                             {"Title", &TDAchievement::m_Title},
                                             {"Condition2", &TDAchievement::m_Condition2}};
        return columns;
    }

private:
    int32_t m_Id = 0;
    int32_t m_Group = 0;
    int32_t m_RewardGold = 0;
    std::string m_Describe;
    int32_t m_Condition1 = 0;
    int32_t m_Title = 0;
    int32_t m_Condition2 = 0;
};

// Passing the class itself to the base gives each table its own instantiation, and so its own
// static rows.
class TDAchievementTable : public Ostra::TDTable<TDAchievementTable, TDAchievement> {
public:
    static constexpr std::string_view TableName = "achievement";
};

class TDAchievementType : public Ostra::TDRow<TDAchievementType> {
public:
    int32_t id() const { return m_Id; }
    const std::string& process() const { return m_Process; }

    int32_t TableKey() const { return m_Id; }
    // The header text must match the file's spelling, and the pointer's type must suit the column.
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDAchievementType::m_Id},
                                             {"Process", &TDAchievementType::m_Process}};
        return columns;
    }

private:
    int32_t m_Id = 0;
    std::string m_Process;
};

class TDAchievementTypeTable : public Ostra::TDTable<TDAchievementTypeTable, TDAchievementType> {
public:
    static constexpr std::string_view TableName = "achievement_type";
};

}  // namespace Tambro::Game
