/*
 * Both helpers change process-wide engine state for as long as a test holds them. The folder
 * helper redirects the persistent path and then discards what was read from the old place; the log
 * helper collects entries through a listener, and its mutex lets lines arrive from one thread
 * while another reads.
 */
#pragma once
// Shared by the data tests: a fresh persistent folder per test and a record of
// the log lines written meanwhile.
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/EngineLog.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"

namespace Ostra::Testing {

class TempPersistentFolder {
public:
    TempPersistentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostra-data-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
        // buffer.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        m_Path = pattern;
        // The path has to change first, or the reload below would read the previous folder's
        // settings.
        Hostrun::Paths::SetPersistentData(m_Path);
        Hostrun::StoredSettings::Reload();
        FilePath::ForgetCachedPaths();
    }
    ~TempPersistentFolder() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
};

class LogRecord {
public:
    LogRecord() {
        Hostrun::EngineLog::SetEcho(false);
        // The listener captures this, so the object must stay at its address until the listener is
        // removed.
        m_Id = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            std::lock_guard lock(m_Mutex);
            m_Entries.push_back({e.kind, e.text});
        });
    }
    ~LogRecord() {
        // Removed before the members are destroyed, since the listener uses the mutex and the
        // list.
        Hostrun::EngineLog::RemoveListener(m_Id);
        Hostrun::EngineLog::SetEcho(true);
    }
    // The lines of one kind so far; the record keeps them.
    std::vector<std::string> Lines(Hostrun::LogKind kind) {
        std::lock_guard lock(m_Mutex);
        std::vector<std::string> out;
        for (auto& [k, text] : m_Entries)
            if (k == kind) out.push_back(text);
        return out;
    }
    std::vector<std::string> Warnings() { return Lines(Hostrun::LogKind::Warning); }
    std::vector<std::string> Errors() { return Lines(Hostrun::LogKind::Error); }
    // Every line of every kind, joined.
    std::string All() {
        std::lock_guard lock(m_Mutex);
        std::string out;
        for (auto& e : m_Entries) out += e.second + "\n";
        return out;
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Entries.clear();
    }

private:
    int m_Id;
    std::mutex m_Mutex;
    std::vector<std::pair<Hostrun::LogKind, std::string>> m_Entries;
};

}  // namespace Ostra::Testing
