#pragma once
// The formations: "config/Shape.txt", the number of units one group deploys
// in each formation. A formation's slots are the resource "pos_<id>", whose
// slot count must equal the row's Count: the battle counts kills by it.
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/data/tables/TDTable.h"

namespace Tambro::Game {

class TDShape : public Ostra::TDRow<TDShape> {
public:
    int32_t iD() const { return m_ID; }
    int32_t count() const { return m_Count; }

    int32_t TableKey() const { return m_ID; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"ID", &TDShape::m_ID}, {"Count", &TDShape::m_Count}};
        return columns;
    }

private:
    int32_t m_ID = 0;
    int32_t m_Count = 0;
};

class TDShapeTable : public Ostra::TDTable<TDShapeTable, TDShape> {
public:
    static constexpr std::string_view TableName = "Shape";
};

}  // namespace Tambro::Game
