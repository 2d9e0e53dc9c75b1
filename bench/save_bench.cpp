// A typed save file of about 100 KB of JSON: the whole save and load round
// trip through DataClassHandler, and its steps on their own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "framework/data/saves/DataClassHandler.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "framework/data/saves/SerializeHelper.h"

namespace fs = std::filesystem;

namespace {

// Measures saving and loading a record full of units: through Handler with a real file, in memory,
// and one step at a time. The first call of setup() makes a temporary folder, the filled record,
// its JSON text and the encoded file text, and every benchmark then shares them. The in-memory
// loops only read that shared state, while the round trip through Handler works on its own copy of
// the units.
struct Unit : Ostra::DataDirtyHandler {
    int32_t id = 0;
    std::string name;
    int32_t level = 0;
    float power = 0;
    bool unlocked = false;
    std::vector<int32_t> upgrades;
    OSTRA_SAVED_MEMBERS(Unit, id, name, level, power, unlocked, upgrades)
};

struct BenchRecord : Ostra::IDataClass {
    // Static, so the pointer handed to SetDirtyRecorder outlives the short-lived records made
    // inside the loops.
    static inline Ostra::DataDirtyRecorder recorder;
    int32_t version = 3;
    std::string playerName = "bench";
    std::vector<Unit> units;
    void InitWithEmptyData() override { SetDirtyRecorder(&recorder); }
    void OnDataLoadFinish() override { SetDirtyRecorder(&recorder); }
    OSTRA_SAVED_MEMBERS(BenchRecord, version, playerName, units)
};

using Handler = Ostra::DataClassHandler<BenchRecord>;

// Adds units in batches of 50 until the JSON reaches 100 KB; the size check writes the whole
// record out, so it runs once a batch. Both loops advance i, so ids skip one between batches: 0 to
// 49, then 51 to 100. Unit 5 gets level 5, upgrades {5, 10, 15, 7} and stays locked.
void Fill(BenchRecord& r) {
    r.units.clear();
    for (int i = 0; Ostra::SaveJsonText(r).size() < 100 * 1024; ++i) {
        for (int k = 0; k < 50; ++k, ++i) {
            Unit u;
            u.id = i;
            u.name = "soldier_" + std::to_string(i);
            u.level = i % 40;
            u.power = static_cast<float>(i) * 1.25f + 0.1f;
            u.unlocked = i % 3 == 0;
            u.upgrades = {i, i * 2, i * 3, 7};
            r.units.push_back(std::move(u));
        }
    }
}

struct Setup {
    fs::path root;
    BenchRecord record;
    std::string json;
    std::string file;
    Setup() {
        // mkdtemp writes the final name over the X's, so it needs this writable string.
        std::string tmpl = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        root = mkdtemp(tmpl.data());
        Hostrun::Paths::SetPersistentData(root.string());
        // Comes after the new folder is set, so that a path cached earlier is not used for it.
        Ostra::FilePath::ForgetCachedPaths();
        Fill(record);
        json = Ostra::SaveJsonText(record);
        file = Ostra::SerializeHelper::EncodeJson(json, true);
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    // Built by the first benchmark that runs, before its timed loop, and destroyed at normal
    // program exit, which removes the folder.
    static Setup s;
    return s;
}

void BM_SaveLoadRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    Handler::Load();
    // A copy, so the shared record keeps its units when the handler drops its data.
    Handler::data()->units = s.record.units;
    for (auto _ : state) {
        Handler::Save(true);
        Handler::ForgetForTests();  // drops the data; the next Load reads the file
        Handler::Load();
        benchmark::DoNotOptimize(Handler::data()->units.size());
    }
    // Compares only the number of units after the last load, not their contents.
    if (Handler::data()->units.size() != s.record.units.size()) state.SkipWithError("round trip lost units");
    Handler::ForgetForTests();
    state.counters["json_bytes"] = static_cast<double>(s.json.size());
    state.counters["file_bytes"] = static_cast<double>(s.file.size());
}
BENCHMARK(BM_SaveLoadRoundTrip)->Unit(benchmark::kMillisecond);

// The CPU part of the round trip, as the handler's save and load do it: the
// record to the file's text and back, without the file.
void BM_InMemoryRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        // The copy into a string of its own is part of the measured time.
        const std::string file(Ostra::SerializeHelper::EncodeObject(s.record, true).text);
        BenchRecord r;
        Ostra::ReadSaveJson(Ostra::SerializeHelper::DecodeText(file, true).text, r);
        benchmark::DoNotOptimize(r.units.data());
    }
}
BENCHMARK(BM_InMemoryRoundTrip)->Unit(benchmark::kMicrosecond);

// The same through the texts each call answers (EncodeJson, SaveJsonText,
// DecodeJson), for callers outside the handler.
void BM_InMemoryRoundTripTexts(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        const std::string file = Ostra::SerializeHelper::EncodeJson(Ostra::SaveJsonText(s.record), true);
        BenchRecord r;
        Ostra::ReadSaveJson(Ostra::SerializeHelper::DecodeJson(file, true), r);
        benchmark::DoNotOptimize(r.units.data());
    }
}
BENCHMARK(BM_InMemoryRoundTripTexts)->Unit(benchmark::kMicrosecond);

void BM_ToJsonText(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::SaveJsonText(s.record));
}
BENCHMARK(BM_ToJsonText)->Unit(benchmark::kMicrosecond);

// The JSON library's tree, as a yardstick for the direct writer and reader.
void BM_LibraryTreeRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    // Starts from text, so each iteration costs two parses and one dump.
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::SaveJson::parse(Ostra::SaveJson::parse(s.json).dump()));
}
BENCHMARK(BM_LibraryTreeRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_FromJsonText(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        BenchRecord r;
        Ostra::ReadSaveJson(s.json, r);
        benchmark::DoNotOptimize(r.units.data());
    }
}
BENCHMARK(BM_FromJsonText)->Unit(benchmark::kMicrosecond);

void BM_Encrypt(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::SerializeHelper::EncodeJson(s.json, true));
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
    Setup& s = setup();
    // The flag must match the one Setup encoded s.file with.
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::SerializeHelper::DecodeJson(s.file, true));
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMicrosecond);

// Temporary file, fsync, rename.
void BM_WriteAtomic(benchmark::State& state) {
    Setup& s = setup();
    // Lies in the temporary folder and goes with it. The path stays the same, so after the first
    // iteration each write replaces an existing file.
    const std::string path = (s.root / "atomic").string();
    for (auto _ : state) benchmark::DoNotOptimize(Hostrun::Files::WriteAtomic(path, s.file));
}
BENCHMARK(BM_WriteAtomic)->Unit(benchmark::kMicrosecond);

}  // namespace
