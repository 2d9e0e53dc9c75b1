#pragma once
// The upgrade ladders as the screens read them. A ladder's last row is its
// maximum level: the next price of a level at or past it is none, and a
// level past the end reads the last row, so that a record ahead of its
// table (a shortened ladder in an update) shows the maximum instead of
// failing on a row that is not there. Main thread only.
#include <cstdint>
#include <optional>

#include "game/flow/tables/TDUpgradeConfig.h"

namespace Tambro::Game::Ladders {

// The Price of row `level` + 1 while `level` is below the ladder's rows - 1
// (so the last row is never bought); none at the maximum or when that row
// is missing.
template <class Table>
std::optional<int32_t> NextPrice(int32_t level) {
    if (level >= Table::count() - 1) return std::nullopt;
    const auto* next = Table::GetData(level + 1);
    return next ? std::optional<int32_t>(next->price()) : std::nullopt;
}

// The row of `level`; the last row for a level past the end; null for an
// empty ladder.
template <class Table>
const auto* RowAt(int32_t level) {
    const auto& rows = Table::dataList();
    if (rows.empty()) return static_cast<decltype(rows.back().get())>(nullptr);
    if (level >= rows.back()->lv()) return rows.back().get();
    const auto* row = Table::GetData(level);
    return row ? row : rows.back().get();
}

}  // namespace Tambro::Game::Ladders
