#pragma once
// The social adapter table "social_adapter": per-game texts and identifiers
// by id. Leaderboard rows name the game service's leaderboard id in Param1;
// random-text rows are a count row "<base>_Count" (Param1: n) and the
// variants "<base>_0" to "<base>_<n-1>" (text in Param1).
//
// What a caller must know: GetData answers null for a missing id without a
// word; the callers say what was missing. Threads as every table (TDTable.h).
#include <span>
#include <string>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

class TDSocialAdapter : public TDRow<TDSocialAdapter> {
  public:
    const std::string& id() const { return m_Id; }
    const std::string& param1() const { return m_Param1; }
    const std::string& param2() const { return m_Param2; }

    const std::string& TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDSocialAdapter::m_Id},
                                             {"Param1", &TDSocialAdapter::m_Param1},
                                             {"Param2", &TDSocialAdapter::m_Param2}};
        return columns;
    }

  private:
    std::string m_Id;
    std::string m_Param1;
    std::string m_Param2;
};

class TDSocialAdapterTable : public TDTable<TDSocialAdapterTable, TDSocialAdapter> {
  public:
    static constexpr std::string_view TableName = "social_adapter";

    static const TDSocialAdapter* GetData(std::string_view key);
};

}  // namespace Ostra
