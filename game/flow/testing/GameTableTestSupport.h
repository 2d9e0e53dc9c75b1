#pragma once
// Test support of the game's data: table texts built from rows, and the
// seven configuration tables cleared or filled from them.
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/data/tables/DataStreamReader.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "game/flow/tables/TDShape.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tables/TDUpgradeConfig.h"

namespace Tambro::Game::Testing {

// A table file: the column names as the free first line and the name line,
// the type words between them, then one line per row (cells joined by TAB
// by the caller).
inline Ostra::TableBytes TableText(std::string_view names, std::string_view types,
                                   std::initializer_list<std::string_view> rows) {
    std::string text = std::string(names) + "\n" + std::string(types) + "\n" + std::string(names) + "\n";
    for (std::string_view row : rows) text += std::string(row) + "\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Empties the seven configuration tables.
inline void ClearGameTables() {
    const Ostra::TableBytes none = std::vector<uint8_t>();
    TDLevelConfigTable::Parse(none);
    TDStageTable::Parse(none);
    TDShapeTable::Parse(none);
    TDSoldiersConfigTable::Parse(none);
    TDUpgradeAtkConfigTable::Parse(none);
    TDUpgradeHpConfigTable::Parse(none);
    TDUpgradeMaxConfigTable::Parse(none);
}

// Levels 0 .. last with no enemies.
inline void LoadLevels(int last) {
    std::string text = "ID\nint\nID\n";
    for (int i = 0; i <= last; ++i) text += std::to_string(i) + "\n";
    TDLevelConfigTable::Parse(std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace Tambro::Game::Testing
