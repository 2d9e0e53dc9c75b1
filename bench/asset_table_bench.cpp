// The asset table at the size of a large game: 20,000 assets in 2,000
// bundles, spread over ten package files. Reading and writing the binary
// object graph, loading the files into the table, and looking names up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/data/assettable/AssetDataTable.h"
#include "platform/log/EngineLog.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "framework/data/assettable/Nrbf.h"
#include "platform/io/Paths.h"

namespace fs = std::filesystem;
using Ostra::ABUnit;
using Ostra::AssetData;
using Package = Ostra::AssetDataPackage::SerializeData;

namespace {

// Generates packages of interdependent bundles and times the binary graph writer and reader, a
// full table load, and lookups by name. A shared Setup, built on first use, holds the serialised
// bytes, their files in a temporary folder and a loaded table; the write benchmark alone makes its
// own package and does not need it. Lookups build their names before the timed loop and then cycle
// through them. Those names come from the same AssetName that filled the packages, so they match
// as long as the indices stay within these three ranges.
constexpr int kPackages = 10;
constexpr int kBundlesPerPackage = 200;
constexpr int kAssetsPerBundle = 10;

std::string AssetName(int package, int bundle, int asset) {
    return "Prefab_" + std::to_string(package) + "_" + std::to_string(bundle) + "_" +
           std::to_string(asset);
}

// Gives each of the 200 bundles one record under its own name and ten named assets, 2,200 records
// in all. The b passed with each record is also the position of its bundle in units, so the two
// must be added in step.
Package MakePackage(int p) {
    std::string group = "group" + std::to_string(p);
    std::vector<ABUnit> units;
    std::vector<AssetData> assets;
    for (int b = 0; b < kBundlesPerPackage; ++b) {
        std::string name = group + "/bundle_" + std::to_string(b) + ".ab";
        std::vector<std::string> depends;
        // Bundle 0 depends on nothing. Each later one lists bundle 0 and bundle b / 2, so b = 5
        // lists 0 and 2, while b = 1 lists bundle 0 twice.
        if (b)
            depends = {group + "/bundle_0.ab", group + "/bundle_" + std::to_string(b / 2) + ".ab"};
        units.emplace_back(name, depends,
                           "0123456789abcdef0123456789abcd" + std::to_string(b % 100), 123456 + b,
                           637000000000000000 + b);
        assets.emplace_back(name, 0, b);
        for (int a = 0; a < kAssetsPerBundle; ++a)
            assets.emplace_back(AssetName(p, b, a), a % 3 ? 1 : 2, b);
    }
    return Package(group, std::move(units), std::move(assets), 637100000000000000);
}

struct Setup {
    fs::path root;
    std::vector<std::string> files;
    std::vector<std::vector<uint8_t>> bytes;
    Ostra::AssetDataTable table;
    Setup() {
        Hostrun::EngineLog::SetEcho(false);
        std::string tmpl = (fs::temp_directory_path() / "asset-table-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer.
        root = mkdtemp(tmpl.data());
        Hostrun::Paths::SetPersistentData((root / "data").string());
        Hostrun::Paths::SetPackageFile("");
        // Comes after both path settings, so that no path worked out from earlier values is used
        // again.
        Ostra::FilePath::ForgetCachedPaths();
        for (int p = 0; p < kPackages; ++p) {
            bytes.push_back(Ostra::Nrbf::Write(MakePackage(p)));
            files.push_back(
                (root / ("group" + std::to_string(p)) / "asset_bindle_config.bin").string());
            fs::create_directories(fs::path(files.back()).parent_path());
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete before the table loads it below.
            std::ofstream(files.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.back().data()),
                       static_cast<std::streamsize>(bytes.back().size()));
        }
        for (const std::string& file : files) table.LoadPackageFromFile(file);
        table.SwitchLanguage("cn");
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup() {
    // Built by the first caller and destroyed at program exit, which is when the temporary folder
    // is removed.
    static Setup s;
    return s;
}

void BM_WriteGraph(benchmark::State& state) {
    Package data = MakePackage(0);
    size_t bytes = 0;
    // Adding up the sizes gives the byte count for the throughput and also keeps each result in
    // use.
    for (auto _ : state) bytes += Ostra::Nrbf::Write(data).size();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteGraph)->Unit(benchmark::kMicrosecond);

void BM_ReadGraph(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = setup().bytes[0];
    for (auto _ : state) benchmark::DoNotOptimize(Ostra::Nrbf::Read(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadGraph)->Unit(benchmark::kMicrosecond);

// The whole table: ten files read, decoded and entered.
void BM_LoadTable(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        // A fresh table each time, so nothing is found already loaded; destroying it is part of
        // the measured time.
        Ostra::AssetDataTable table;
        for (const std::string& file : s.files) table.LoadPackageFromFile(file);
        table.SwitchLanguage("cn");
        benchmark::DoNotOptimize(table.allAssetDataPackages().size());
    }
    // Counts the 20,000 named assets and leaves out the 2,000 records that stand for the bundles
    // themselves.
    state.counters["assets"] = kPackages * kBundlesPerPackage * kAssetsPerBundle;
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);

// Names in mixed case, spread over all packages (the later a package, the
// more packages a lookup asks first).
void BM_GetAssetData(benchmark::State& state) {
    Setup& s = setup();
    std::vector<std::string> names;
    // i % 10 picks both package and asset, and the bundle steps by 7, so i = 13 gives
    // Prefab_3_91_3. As 7 shares no factor with 200, all bundle numbers come up before the
    // sequence repeats after 200 names.
    for (int i = 0; i < 4096; ++i)
        names.push_back(
            AssetName(i % kPackages, (i * 7) % kBundlesPerPackage, i % kAssetsPerBundle));
    size_t i = 0;
    // 4096 is a power of two, so masking with 4095 wraps the index without a division.
    for (auto _ : state) benchmark::DoNotOptimize(s.table.GetAssetData(names[i++ & 4095]));
}
BENCHMARK(BM_GetAssetData);

// What an asset resource asks at allocation: its record, then its bundle.
void BM_AssetToBundleName(benchmark::State& state) {
    Setup& s = setup();
    std::vector<std::string> names;
    for (int i = 0; i < 4096; ++i)
        names.push_back(
            AssetName(i % kPackages, (i * 13) % kBundlesPerPackage, i % kAssetsPerBundle));
    size_t i = 0;
    for (auto _ : state) {
        // The pointer is used unchecked below, which relies on each name having been entered by
        // MakePackage.
        const AssetData* data = s.table.GetAssetData(names[i++ & 4095]);
        benchmark::DoNotOptimize(
            s.table.GetAssetBundleName(data->assetName(), data->assetBundleIndex()));
    }
}
BENCHMARK(BM_AssetToBundleName);

void BM_MissingName(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.table.GetAssetData("Resources/UI/NotInTheTable"));
}
BENCHMARK(BM_MissingName);

}  // namespace
