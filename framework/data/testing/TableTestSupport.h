#pragma once
// Test helpers for the table suites: bytes from text, a log recorder and a
// fresh data folder whose "Res/config/" holds table files.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/DataStreamReader.h"
#include "platform/log/EngineLog.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"

namespace Ostra::Testing {

inline TableBytes Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Records log entries of one kind or more.
class LogRecorder {
public:
    LogRecorder() {
        Hostrun::EngineLog::SetEcho(false);
        m_Id = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            std::lock_guard lock(m_Mutex);
            m_Entries.push_back(e);
        });
    }
    ~LogRecorder() {
        Hostrun::EngineLog::RemoveListener(m_Id);
        Hostrun::EngineLog::SetEcho(true);
    }
    std::vector<std::string> Texts(Hostrun::LogKind kind) {
        std::lock_guard lock(m_Mutex);
        std::vector<std::string> out;
        for (const auto& e : m_Entries)
            if (e.kind == kind) out.push_back(e.text);
        return out;
    }
    std::vector<std::string> Errors() { return Texts(Hostrun::LogKind::Error); }
    std::vector<std::string> Warnings() { return Texts(Hostrun::LogKind::Warning); }
    std::vector<std::string> Infos() { return Texts(Hostrun::LogKind::Message); }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Entries.clear();
    }

private:
    int m_Id;
    std::mutex m_Mutex;
    std::vector<Hostrun::LogEntry> m_Entries;
};

// A fresh persistent folder with no package; the file reader and the stored
// settings start over on it.
class DataFolder {
public:
    DataFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tables-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        m_Root = tmpl;
        Hostrun::Paths::SetPersistentData(m_Root.string());
        Hostrun::Paths::SetPackageFile("");
        FilePath::ForgetCachedPaths();
        Hostrun::StoredSettings::Reload();
        FileMgr::ResetInstance();
    }
    ~DataFolder() {
        FilePath::ForgetCachedPaths();
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    // Writes "Res/config/<name>.txt".
    void WriteTable(std::string_view name, std::string_view text) const {
        const auto dir = m_Root / "Res" / "config";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (std::string(name) + ".txt"), std::ios::binary) << text;
    }

private:
    std::filesystem::path m_Root;
};

}  // namespace Ostra::Testing
