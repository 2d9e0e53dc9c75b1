#pragma once
// One batch of table reads: the files are read and handed to their parse
// routines on a new thread of the batch's own. The queue is filled before
// Start and then touched only by that thread. The done flag is published with
// release ordering after the last parse and read with acquire ordering, so a
// thread that sees it set sees every table cache the batch wrote.
#include <atomic>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <thread>

#include "framework/data/tables/TDTableMetaData.h"

namespace Ostra {

class TableReadThreadWork {
public:
    struct TableInfo {
        DTableOnParse parseRun;
        std::string fileName;
    };
    struct ReadParams {
        std::optional<TableInfo> tableInfo;
        TableBytes fileData;
        std::string filePath;
    };

    TableReadThreadWork() = default;
    TableReadThreadWork(const TableReadThreadWork&) = delete;
    TableReadThreadWork& operator=(const TableReadThreadWork&) = delete;
    // Waits for the batch's thread: the parse routines must not outlive it.
    ~TableReadThreadWork();

    // Ignored without a parse routine, and once started.
    void AddJob(std::string_view tableName, DTableOnParse onParse);
    static ReadParams CreateReadParams(DTableOnParse onParse, std::string_view tableName);

    // Main thread, once: makes sure the file reader knows its installed-data
    // folder, then starts the thread.
    void Start();
    // The thread body: every queued table, whatever fails, then the done flag.
    void Work();
    void ParseTable(ReadParams& readParams);
    // Runs the parse routine; a failure is logged as "Parse table error TD" +
    // the table name, then its description and stack. Nothing without info.
    static void ReadTable(const TableInfo* tableInfo, const TableBytes& data);
    // Reads and parses one table on the calling thread.
    static void ReadSync(DTableOnParse onParse, std::string_view fileName);

    int32_t finishedCount() const { return m_FinishedCount.load(std::memory_order_relaxed); }
    int32_t readMaxCount() const { return m_ReadMaxCount; }
    bool isDone() const { return IsDone.load(std::memory_order_acquire); }

private:
    std::queue<ReadParams> m_RequestFilePathQueue;
    std::thread m_Thread;
    std::atomic<int32_t> m_FinishedCount{0};
    int32_t m_ReadMaxCount = 0;
    std::atomic<bool> IsDone{false};
};

}  // namespace Ostra
