/*
 * Gives tests two scoped helpers that change process-wide state in their constructors. LogSink
 * listens to the engine log and puts the echo setting back at the end; TempDataDir points the
 * persistent data path at a new folder and deletes that folder at the end.
 */
#pragma once
// Test support for this folder's tests (not part of the library).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/io/Paths.h"

namespace Ostra::Testing {

// Collects what reaches the engine log, from every thread, while it lives.
class LogSink {
public:
    LogSink() {
        echo_ = Hostrun::EngineLog::echo();
        Hostrun::EngineLog::SetEcho(false);
        // The listener captures `this`, so the sink must not be copied and has to remove the
        // listener before it dies.
        id_ = Hostrun::EngineLog::AddListener([this](const Hostrun::LogEntry& e) {
            std::lock_guard lock(mutex_);
            entries_.push_back(e);
        });
    }
    ~LogSink() {
        Hostrun::EngineLog::RemoveListener(id_);
        Hostrun::EngineLog::SetEcho(echo_);
    }
    LogSink(const LogSink&) = delete;

    std::vector<Hostrun::LogEntry> entries() const {
        // Returns a copy made under the lock, so callers can go through it while other threads
        // keep logging.
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& e : entries()) out.push_back(e.text);
        return out;
    }
    size_t Count(Hostrun::LogKind kind) const {
        auto all = entries();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](auto& e) { return e.kind == kind; }));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Hostrun::LogEntry> entries_;
    int id_ = 0;
    bool echo_ = true;
};

// A fresh persistent data folder for one test, removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        // The process id and test name keep parallel runs and different tests apart.
        // current_test_info is null outside a running test, so create this inside one.
        path_ = std::filesystem::temp_directory_path() /
                ("ostra_core_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        Hostrun::Paths::SetPersistentData(path_.string());
    }
    ~TempDataDir() {
        // With an error code a failed delete is ignored instead of throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Ostra::Testing
