#pragma once
// Test support for the asset table and the downloads: a fresh persistent
// folder per test, the engine log recorded, the golden table files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/EngineLog.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "framework/data/assettable/Nrbf.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/scene/World.h"
#include "platform/testing/ZipWriteForTests.h"

namespace Ostra::Testing {

namespace fs = std::filesystem;

// Entries of the engine log while it lives; echo off.
class RecordedLog {
  public:
    RecordedLog() {
        Hostrun::EngineLog::SetEcho(false);
        m_Id = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            std::lock_guard lock(m_Mutex);
            m_Entries.push_back({e.kind, e.text});
        });
    }
    ~RecordedLog() {
        Hostrun::EngineLog::RemoveListener(m_Id);
        Hostrun::EngineLog::SetEcho(true);
    }
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    std::vector<std::string> Texts(Hostrun::LogKind kind) const {
        std::lock_guard lock(m_Mutex);
        std::vector<std::string> out;
        for (const auto& [k, text] : m_Entries)
            if (k == kind) out.push_back(text);
        return out;
    }
    // Whether an entry of that kind begins with `prefix`.
    bool Has(Hostrun::LogKind kind, std::string_view prefix) const {
        for (const std::string& text : Texts(kind))
            if (text.starts_with(prefix)) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Entries.clear();
    }

  private:
    int m_Id;
    mutable std::mutex m_Mutex;
    std::vector<std::pair<Hostrun::LogKind, std::string>> m_Entries;
};

// A fresh persistent folder and no installed package unless one is written.
class TempDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ostra-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        data = (root / "data").string();
        fs::create_directories(data);
        package = (root / "package.zip").string();
        Hostrun::Paths::SetPersistentData(data);
        Hostrun::Paths::SetPackageFile("");
        Hostrun::StoredSettings::Reload();
        FilePath::ForgetCachedPaths();
        FileMgr::ResetInstance();
    }
    // Writes the installed package and lets FileMgr open it.
    void WritePackage(const std::vector<Hostrun::Testing::ZipItem>& items) {
        Hostrun::Testing::WriteZip(package, items);
        Hostrun::Paths::SetPackageFile(package);
        FileMgr::ResetInstance();
    }
    void TearDown() override {
        FilePath::ForgetCachedPaths();
        Hostrun::Paths::SetPackageFile("");
        FileMgr::ResetInstance();
        fs::remove_all(root);
    }

    fs::path root;
    std::string data;
    std::string package;
};

// Steps frames, with a short real pause each (a server or a thread is at
// work), until `done` or a bound.
inline bool StepUntil(Hostrun::World& world, const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        world.Step(0.016);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A package written by our own writer, as the bytes of a file.
inline std::string PackageBytes(const AssetDataPackage::SerializeData& data) {
    std::vector<uint8_t> bytes = Nrbf::Write(data);
    return std::string(bytes.begin(), bytes.end());
}

inline fs::path GoldenFolder() {
    return fs::path(__FILE__).parent_path().parent_path() / "assettable" / "testdata";
}

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void WriteBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace Ostra::Testing
