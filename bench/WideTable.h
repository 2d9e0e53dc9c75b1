/*
 * Builds a tab-separated table in memory and declares the row and table types that go with it.
 * WideTableBytes writes three header lines (captions, types, names) and then the data, and
 * TDWide::Columns pairs those same names, I0 to S9, with the row's members. A change to the
 * columns therefore has to be made in both places.
 */
#pragma once
// The wide table of the table benchmarks: rows of 30 columns (10 int,
// 5 float, 5 bool, 10 string), about 220 bytes a row, and its row and table
// classes.
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace BenchTables {

class TDWide : public Ostra::TDRow<TDWide> {
public:
    // The generator writes the row number into I0, so keys run from 0 to rows - 1 without
    // duplicates.
    int32_t TableKey() const { return i0; }
    static std::span<const Column> Columns() {
        // Static, so the returned span still points at live storage after the call.
        static constexpr Column columns[] = {
            {"I0", &TDWide::i0}, {"I1", &TDWide::i1}, {"I2", &TDWide::i2}, {"I3", &TDWide::i3},
            {"I4", &TDWide::i4}, {"I5", &TDWide::i5}, {"I6", &TDWide::i6}, {"I7", &TDWide::i7},
            {"I8", &TDWide::i8}, {"I9", &TDWide::i9}, {"F0", &TDWide::f0}, {"F1", &TDWide::f1},
            {"F2", &TDWide::f2}, {"F3", &TDWide::f3}, {"F4", &TDWide::f4}, {"B0", &TDWide::b0},
            {"B1", &TDWide::b1}, {"B2", &TDWide::b2}, {"B3", &TDWide::b3}, {"B4", &TDWide::b4},
            {"S0", &TDWide::s0}, {"S1", &TDWide::s1}, {"S2", &TDWide::s2}, {"S3", &TDWide::s3},
            {"S4", &TDWide::s4}, {"S5", &TDWide::s5}, {"S6", &TDWide::s6}, {"S7", &TDWide::s7},
            {"S8", &TDWide::s8}, {"S9", &TDWide::s9}};
        return columns;
    }

private:
    int32_t i0, i1, i2, i3, i4, i5, i6, i7, i8, i9;
    float f0, f1, f2, f3, f4;
    bool b0, b1, b2, b3, b4;
    std::string s0, s1, s2, s3, s4, s5, s6, s7, s8, s9;
};

class TDWideTable : public Ostra::TDTable<TDWideTable, TDWide> {
public:
    static constexpr std::string_view TableName = "wide";
};

// The file of `rows` data rows; the same bytes for the same count.
inline std::vector<uint8_t> WideTableBytes(int rows) {
    // The fixed seed repeats the sequence on each call; adding or dropping a draw shifts all
    // values after it.
    std::mt19937 rng(7);
    std::string text, types, names;
    for (int c = 0; c < 30; ++c) {
        const char* sep = c + 1 < 30 ? "\t" : "\n";
        text += "column " + std::to_string(c) + sep;
        types += std::string(c < 10 ? "int" : c < 15 ? "float" : c < 20 ? "bool" : "string") + sep;
        // Numbering restarts with each type: column 12 has first = 10 and is named F2.
        const int first = c < 10 ? 0 : c < 15 ? 10 : c < 20 ? 15 : 20;
        names += std::string(c < 10 ? "I" : c < 15 ? "F" : c < 20 ? "B" : "S") + std::to_string(c - first) + sep;
    }
    text += types + names;
    static const char* const words[] = {"sword", "Shield of the North", "ui_btn_click", "", "level_12_boss",
                                        "a", "Resources/UI/Panel", "enemy;archer;3|4|5"};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 30; ++c) {
            if (c == 0) text += std::to_string(r);
            else if (c < 10) text += std::to_string(static_cast<int32_t>(rng() % 200000) - 1000);
            else if (c < 15) text += std::to_string(static_cast<int>(rng() % 10000)) + "." + std::to_string(rng() % 100);
            else if (c < 20) text += (rng() & 1) ? "1" : "0";
            else text += words[rng() % 8];
            text += c + 1 < 30 ? '\t' : '\n';
        }
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace BenchTables
