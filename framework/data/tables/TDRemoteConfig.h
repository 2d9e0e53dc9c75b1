#pragma once
// Remote values by key, as text: the table "remote_config".
#include <span>
#include <string>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

class TDRemoteConfig : public TDRow<TDRemoteConfig> {
public:
    const std::string& id() const { return m_Id; }
    const std::string& value() const { return m_Value; }

    const std::string& TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDRemoteConfig::m_Id}, {"Value", &TDRemoteConfig::m_Value}};
        return columns;
    }

private:
    std::string m_Id;
    std::string m_Value;
};

class TDRemoteConfigTable : public TDTable<TDRemoteConfigTable, TDRemoteConfig> {
public:
    static constexpr std::string_view TableName = "remote_config";
};

}  // namespace Ostra
