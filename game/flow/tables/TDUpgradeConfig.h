#pragma once
// The three upgrade ladders, keyed by upgrade level from 1 (the save record's
// atkLevel, hpLevel and countLevel): "config/UpgradeAtkConfig.txt" multiplies
// a unit's attack, "config/UpgradeHpConfig.txt" its hit points and the
// base's, "config/UpgradeMaxConfig.txt" adds groups to every soldier's cap.
// Price is the coins to reach the level; in UpgradeMaxConfig a Price of -1
// means the level is bought with a rewarded video. Enemies use the row of
// their own level for both attack and health.
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

class TDUpgradeAtkConfig : public Ostra::TDRow<TDUpgradeAtkConfig> {
public:
    int32_t lv() const { return m_Lv; }
    float atkAdd() const { return m_AtkAdd; }
    int32_t price() const { return m_Price; }

    int32_t TableKey() const { return m_Lv; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Lv", &TDUpgradeAtkConfig::m_Lv},
                                             {"AtkAdd", &TDUpgradeAtkConfig::m_AtkAdd},
                                             {"Price", &TDUpgradeAtkConfig::m_Price}};
        return columns;
    }

private:
    int32_t m_Lv = 0;
    float m_AtkAdd = 0;
    int32_t m_Price = 0;
};

class TDUpgradeAtkConfigTable : public Ostra::TDTable<TDUpgradeAtkConfigTable, TDUpgradeAtkConfig> {
public:
    static constexpr std::string_view TableName = "UpgradeAtkConfig";
};

class TDUpgradeHpConfig : public Ostra::TDRow<TDUpgradeHpConfig> {
public:
    int32_t lv() const { return m_Lv; }
    float hpAdd() const { return m_HpAdd; }
    float basementHpAdd() const { return m_BasementHpAdd; }
    int32_t price() const { return m_Price; }

    int32_t TableKey() const { return m_Lv; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Lv", &TDUpgradeHpConfig::m_Lv},
                                             {"HpAdd", &TDUpgradeHpConfig::m_HpAdd},
                                             {"BasementHpAdd", &TDUpgradeHpConfig::m_BasementHpAdd},
                                             {"Price", &TDUpgradeHpConfig::m_Price}};
        return columns;
    }

private:
    int32_t m_Lv = 0;
    float m_HpAdd = 0;
    float m_BasementHpAdd = 0;
    int32_t m_Price = 0;
};

class TDUpgradeHpConfigTable : public Ostra::TDTable<TDUpgradeHpConfigTable, TDUpgradeHpConfig> {
public:
    static constexpr std::string_view TableName = "UpgradeHpConfig";
};

class TDUpgradeMaxConfig : public Ostra::TDRow<TDUpgradeMaxConfig> {
public:
    int32_t lv() const { return m_Lv; }
    int32_t maxAdd() const { return m_MaxAdd; }
    int32_t price() const { return m_Price; }

    int32_t TableKey() const { return m_Lv; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Lv", &TDUpgradeMaxConfig::m_Lv},
                                             {"MaxAdd", &TDUpgradeMaxConfig::m_MaxAdd},
                                             {"Price", &TDUpgradeMaxConfig::m_Price}};
        return columns;
    }

private:
    int32_t m_Lv = 0;
    int32_t m_MaxAdd = 0;
    int32_t m_Price = 0;
};

class TDUpgradeMaxConfigTable : public Ostra::TDTable<TDUpgradeMaxConfigTable, TDUpgradeMaxConfig> {
public:
    static constexpr std::string_view TableName = "UpgradeMaxConfig";
};

}  // namespace Tambro::Game
