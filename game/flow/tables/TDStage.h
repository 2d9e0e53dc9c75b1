#pragma once
// The stages: "config/Stage.txt", stage numbers 1 to MaxStageNum without
// gaps, each with the number of passed levels (current level - 1) at which
// it is reached. Stage 1 is a new player's.
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

class TDStage : public Ostra::TDRow<TDStage> {
public:
    int32_t iD() const { return m_ID; }
    int32_t level() const { return m_Level; }

    int32_t TableKey() const { return m_ID; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"ID", &TDStage::m_ID}, {"Level", &TDStage::m_Level}};
        return columns;
    }

private:
    int32_t m_ID = 0;
    int32_t m_Level = 0;
};

class TDStageTable : public Ostra::TDTable<TDStageTable, TDStage> {
public:
    static constexpr std::string_view TableName = "Stage";

    static int32_t MaxStageNum() { return static_cast<int32_t>(dataList().size()); }
    // The Level of stage `stage` + 1 while `stage` is below MaxStageNum; -1
    // for the last stage (and, after the missing-key warning, for a gap).
    static int32_t GetNextStageNeedLevel(int32_t stage) {
        if (stage >= MaxStageNum()) return -1;
        const TDStage* next = GetData(stage + 1);
        return next ? next->level() : -1;
    }
};

}  // namespace Tambro::Game
