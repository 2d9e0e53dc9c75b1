// Peak heap memory of reading a 50 MB table, as a multiple of the file's
// size: the global operator new is replaced to track the bytes alive. The
// file's own bytes count (they are alive throughout), so a reader that kept
// nothing would score 1.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/WideTable.h"
#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "framework/data/tables/DataStreamReader.h"

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void Note(long long delta) {
    const long long now = g_live.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Note(static_cast<long long>(malloc_usable_size(p)));
    return p;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept {
    if (!p) return;
    Note(-static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
#pragma GCC diagnostic pop

namespace {

constexpr size_t kTableBytes = 50u << 20;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Header lines, then `fill` repeated up to 50 MB, then a final LF.
std::vector<uint8_t> Filled(const std::string& header, char fill) {
    std::string text = header;
    text.resize(kTableBytes - 1, fill);
    text += '\n';
    return Bytes(text);
}

std::vector<uint8_t> Shape(int shape) {
    switch (shape) {
        case 0: return BenchTables::WideTableBytes(227000);     // ordinary rows
        case 1: return Filled("h\nstring\nS\n", '\t');           // one data line of tabs
        case 2: return Filled("", '\t');                         // one header line of tabs
        default: return Filled("h\nstring\nS\n", '\n');          // empty lines
    }
}
const char* const kShapeNames[] = {"wide_rows", "data_line_of_tabs", "header_line_of_tabs", "empty_lines"};

void Report(benchmark::State& state, size_t size, long long before) {
    state.counters["table_MB"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(g_peak.load() - before) / (1 << 20);
    state.counters["peak_per_table_byte"] = static_cast<double>(g_peak.load() - before) / static_cast<double>(size);
}

// The reader over the bytes, every cell of every row read as text.
void ReaderPeak(benchmark::State& state) {
    Hostrun::EngineLog::SetEcho(false);
    Ostra::Log::Level(Ostra::LogLevel::None);
    const long long before = g_live.load();
    size_t size = 0;
    for (auto _ : state) {
        const Ostra::TableBytes bytes = Shape(static_cast<int>(state.range(0)));
        size = bytes->size();
        g_peak = g_live.load();
        try {
            Ostra::DataStreamReader reader(bytes, "config/big.txt");
            size_t total = 0;
            for (int32_t r = 0; r < reader.GetRowCount(); ++r)
                for (int32_t c; (c = reader.MoreFieldOnRow()) != -1;) total += reader.ReadString().size();
            benchmark::DoNotOptimize(total);
        } catch (const Ostra::TableReadError&) {
            // The header-only shape has no name line: refused, after the split.
        }
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    Report(state, size, before);
}
BENCHMARK(ReaderPeak)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole table pattern over ordinary rows: the reader plus the rows kept.
void TableParsePeak(benchmark::State& state) {
    Hostrun::EngineLog::SetEcho(false);
    Ostra::Log::Level(Ostra::LogLevel::None);
    const long long before = g_live.load();
    size_t size = 0;
    for (auto _ : state) {
        const Ostra::TableBytes bytes = Shape(0);
        size = bytes->size();
        g_peak = g_live.load();
        BenchTables::TDWideTable::Parse(bytes);
        benchmark::DoNotOptimize(BenchTables::TDWideTable::count());
    }
    state.counters["rows_MB"] = static_cast<double>(g_live.load() - before) / (1 << 20);
    Report(state, size, before);
}
BENCHMARK(TableParsePeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
