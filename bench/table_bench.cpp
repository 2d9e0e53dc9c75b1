// Parsing a large table: 50,000 rows of 30 columns (10 int, 5 float, 5 bool,
// 10 string), about 11 MB: through the whole table pattern (rows made, keyed
// and listed), through the reader alone (split only; split and every cell
// converted), and a plain split loop over the same bytes as the floor (cells
// found, nothing converted or kept).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tables/DataStreamReader.h"
#include "log/EngineLog.h"
#include "log/Log.h"
#include "tables/TDTable.h"

namespace {

class TDWide : public Ostra::TDRow<TDWide> {
public:
    int32_t TableKey() const { return i0; }
    static std::span<const Column> Columns() {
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

const std::vector<uint8_t>& WideTable() {
    static const std::vector<uint8_t> bytes = [] {
        std::mt19937 rng(7);
        std::string text, types, names;
        for (int c = 0; c < 30; ++c) {
            const char* sep = c + 1 < 30 ? "\t" : "\n";
            text += "column " + std::to_string(c) + sep;
            types += std::string(c < 10 ? "int" : c < 15 ? "float" : c < 20 ? "bool" : "string") + sep;
            const int first = c < 10 ? 0 : c < 15 ? 10 : c < 20 ? 15 : 20;
            names += std::string(c < 10 ? "I" : c < 15 ? "F" : c < 20 ? "B" : "S") + std::to_string(c - first) + sep;
        }
        text += types + names;
        static const char* const words[] = {"sword", "Shield of the North", "ui_btn_click", "", "level_12_boss",
                                            "a", "Resources/UI/Panel", "enemy;archer;3|4|5"};
        for (int r = 0; r < 50000; ++r) {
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
    }();
    return bytes;
}

void Quiet() {
    Hostrun::EngineLog::SetEcho(false);
    Ostra::Log::Level(Ostra::LogLevel::Error);
}

void TableParse(benchmark::State& state) {
    Quiet();
    const Ostra::TableBytes bytes = WideTable();
    for (auto _ : state) {
        TDWideTable::Parse(bytes);
        benchmark::DoNotOptimize(TDWideTable::count());
    }
    if (TDWideTable::count() != 50000) state.SkipWithError("rows lost");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(TableParse)->Unit(benchmark::kMillisecond);

// Decoding, splitting and the header only.
void ReaderSplit(benchmark::State& state) {
    Quiet();
    const auto& bytes = WideTable();
    for (auto _ : state) {
        Ostra::DataStreamReader reader{std::span<const uint8_t>(bytes)};
        benchmark::DoNotOptimize(reader.GetRowCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReaderSplit)->Unit(benchmark::kMillisecond);

// The reader's typed reads of every cell, without row objects.
void ReaderCells(benchmark::State& state) {
    Quiet();
    const auto& bytes = WideTable();
    for (auto _ : state) {
        Ostra::DataStreamReader reader{std::span<const uint8_t>(bytes)};
        int64_t sum = 0;
        for (int32_t r = 0; r < reader.GetRowCount(); ++r) {
            for (int32_t c; (c = reader.MoreFieldOnRow()) != -1;) {
                if (c < 10) sum += reader.ReadInt();
                else if (c < 15) sum += static_cast<int64_t>(reader.ReadFloat());
                else if (c < 20) sum += reader.ReadBool();
                else sum += static_cast<int64_t>(reader.ReadString().size());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReaderCells)->Unit(benchmark::kMillisecond);

// The floor: find every cell of every line, keep nothing.
void PlainSplitLoop(benchmark::State& state) {
    const auto& bytes = WideTable();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> cells;
    cells.reserve(64);
    for (auto _ : state) {
        size_t total = 0;
        size_t lineStart = 0;
        for (size_t end; (end = text.find('\n', lineStart)) != std::string_view::npos; lineStart = end + 1) {
            cells.clear();
            std::string_view line = text.substr(lineStart, end - lineStart);
            for (size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
                cells.push_back(line.substr(0, tab));
            cells.push_back(line);
            total += cells.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(PlainSplitLoop)->Unit(benchmark::kMillisecond);

}  // namespace
