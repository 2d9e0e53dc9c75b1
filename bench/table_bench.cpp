// Parsing a large table: 50,000 rows of 30 columns (10 int, 5 float, 5 bool,
// 10 string), about 11 MB: through the whole table pattern (rows made, keyed
// and listed), through the reader alone (split only; split and every cell
// converted), and a plain split loop over the same bytes as the floor (cells
// found, nothing converted or kept).
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/WideTable.h"
#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "framework/data/tables/DataStreamReader.h"

namespace {

using BenchTables::TDWideTable;

const std::vector<uint8_t>& WideTable() {
    static const std::vector<uint8_t> bytes = BenchTables::WideTableBytes(50000);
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
