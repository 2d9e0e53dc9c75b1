// Reading a configuration table through FileMgr: from the package (a
// compressed zip entry) and from a downloaded copy in Res/.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/testing/ZipWriteForTests.h"

namespace fs = std::filesystem;

namespace {

// Times FileMgr reading one table from a zip package and from a loose file, and checking that a
// package entry exists. Setup runs once, on the first benchmark's call, and is shared by all
// three. It writes the package and sets the paths before it creates and initialises the manager.
struct Setup {
    fs::path root;
    std::unique_ptr<Ostra::FileMgr> mgr;
    Setup() {
        std::string tmpl = (fs::temp_directory_path() / "filemgr-bench-XXXXXX").string();
        root = mkdtemp(tmpl.data());
        std::string table;
        // Rows are added until 64 KB is reached, so the last may run slightly over; row 3 reads 3,
        // hero_21 and 0.750000.
        for (int row = 0; table.size() < 64 * 1024; ++row)
            table += std::to_string(row) + "\thero_" + std::to_string(row * 7) + "\t" + std::to_string(row * 0.25) + "\n";
        std::string package = (root / "package.zip").string();
        Hostrun::Testing::WriteZip(package, {{"assets/config/Shipped.txt", table}, {"assets/config/Other.txt", "x"}});
        Hostrun::Paths::SetPersistentData((root / "data").string());
        Hostrun::Paths::SetPackageFile(package);
        mgr = std::make_unique<Ostra::FileMgr>();
        mgr->OnSingletonInit();
        // Made after the manager is initialised, so reading the loose copy relies on a lookup that
        // sees files added later.
        fs::create_directories(root / "data/Res/config");
        std::ofstream(root / "data/Res/config/Downloaded.txt") << table;
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_ReadSyncFromPackage(benchmark::State& state) {
    auto& mgr = *setup().mgr;
    // The entry is stored as Shipped.txt, so this read also depends on package names matching
    // regardless of case.
    for (auto _ : state) benchmark::DoNotOptimize(mgr.ReadSync("config/shipped.txt"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * 1024);
}
BENCHMARK(BM_ReadSyncFromPackage);

void BM_ReadSyncFromRes(benchmark::State& state) {
    auto& mgr = *setup().mgr;
    for (auto _ : state) benchmark::DoNotOptimize(mgr.ReadSync("config/Downloaded.txt"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 64 * 1024);
}
BENCHMARK(BM_ReadSyncFromRes);

void BM_FileExistsInPackage(benchmark::State& state) {
    auto& mgr = *setup().mgr;
    for (auto _ : state) benchmark::DoNotOptimize(mgr.FileExists("config/Other.txt"));
}
BENCHMARK(BM_FileExistsInPackage);

}  // namespace
