// Cost of reading one table cell: the invariant cell parsers against plain
// std::from_chars (which knows no white space, no leading '+' and no rules of
// the cell format).
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "framework/core/parse/Helper.h"

namespace {

// Times turning table cells into numbers, with the project's parsers and with std::from_chars over
// the same two lists of cells. One iteration parses a whole list, and PerCell converts the total
// into time per cell.
const std::vector<std::string> kIntCells = {"42", "1234", "-7", "99999", "0", "2020", "150", "-32768", "7", "100000"};
const std::vector<std::string> kFloatCells = {"1.5", "-2.25", "0.99", "100", "3.14159", "0.05", "12.5", "-0.001", "1e3", "250.75"};

// Call it after the timed loop, when the iteration count is final. With ten cells, 1,000
// iterations count as 10,000 cells, and the inverted rate is the time for one.
void PerCell(benchmark::State& state, size_t cells) {
    state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations() * cells),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void String2Int(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& c : kIntCells) benchmark::DoNotOptimize(Ostra::Helper::String2Int(c));
    PerCell(state, kIntCells.size());
}
BENCHMARK(String2Int);

void FromCharsInt(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& c : kIntCells) {
            int v = 0;
            // from_chars leaves v untouched when it fails, hence the zero above; these cells are
            // all plain integers that fit.
            std::from_chars(c.data(), c.data() + c.size(), v);
            benchmark::DoNotOptimize(v);
        }
    PerCell(state, kIntCells.size());
}
BENCHMARK(FromCharsInt);

void String2Float(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& c : kFloatCells) benchmark::DoNotOptimize(Ostra::Helper::String2Float(c));
    PerCell(state, kFloatCells.size());
}
BENCHMARK(String2Float);

void FromCharsFloat(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& c : kFloatCells) {
            float v = 0;
            // The default format takes both fixed and exponent notation, so 1e3 reads as 1000.
            std::from_chars(c.data(), c.data() + c.size(), v);
            benchmark::DoNotOptimize(v);
        }
    PerCell(state, kFloatCells.size());
}
BENCHMARK(FromCharsFloat);

void String2ListInt(benchmark::State& state) {
    const std::string cell = "1;2;3;4;5;6;7;8;9;10";
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::Helper::String2ListInt(cell));
    // The cell holds ten numbers but counts as one, so this figure is for the whole list.
    PerCell(state, 1);
}
BENCHMARK(String2ListInt);

}  // namespace
