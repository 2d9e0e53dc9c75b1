/*
 * Runs a batch of table reads on one thread: AddJob queues the jobs, Start counts them and
 * launches Work, and Work reads and parses each file and raises the done flag at the end. AddJob
 * and Start do nothing while the batch holds a thread, which leaves the queue to that thread
 * alone. ReadTable catches and logs parse failures, so such a table still counts as finished,
 * while a failure outside it is caught in Work and leaves the count as it was. ReadSync takes the
 * same read and parse steps without a thread.
 */
#include "framework/data/tables/TableReadThreadWork.h"

#include <boost/stacktrace.hpp>
#include <exception>

#include "framework/core/files/FileMgr.h"
#include "framework/core/log/Log.h"

namespace Ostra {

TableReadThreadWork::~TableReadThreadWork() {
    // False for a batch that was never started. Destroying a std::thread that is still joinable
    // would end the program through std::terminate.
    if (m_Thread.joinable()) m_Thread.join();
}

TableReadThreadWork::ReadParams TableReadThreadWork::CreateReadParams(DTableOnParse onParse,
                                                                      std::string_view tableName) {
    ReadParams params;
    params.filePath = TableHelper::GetTableFilePath(tableName);
    params.tableInfo = TableInfo{std::move(onParse), std::string(tableName)};
    return params;
}

void TableReadThreadWork::AddJob(std::string_view tableName, DTableOnParse onParse) {
    if (!onParse || m_Thread.joinable()) return;
    m_RequestFilePathQueue.push(CreateReadParams(std::move(onParse), tableName));
}

void TableReadThreadWork::Start() {
    if (m_Thread.joinable()) return;
    FileMgr::S().InitStreamingAssetPath();
    IsDone.store(false, std::memory_order_relaxed);
    m_FinishedCount.store(0, std::memory_order_relaxed);
    // Taken before the thread starts, because Work empties the queue as it goes. It is not written
    // again while the thread runs, so a plain integer is enough.
    m_ReadMaxCount = static_cast<int32_t>(m_RequestFilePathQueue.size());
    m_Thread = std::thread(&TableReadThreadWork::Work, this);
}

void TableReadThreadWork::Work() {
    while (!m_RequestFilePathQueue.empty()) {
        ReadParams params = std::move(m_RequestFilePathQueue.front());
        m_RequestFilePathQueue.pop();
        try {
            params.fileData = FileMgr::S().ReadSync(params.filePath);
            ParseTable(params);
            m_FinishedCount.fetch_add(1, std::memory_order_relaxed);
        } catch (const std::exception& e) {
            Log::e(std::string(e.what()));
        } catch (...) {
            Log::e(std::string("unknown failure reading ") + params.filePath);
        }
    }
    IsDone.store(true, std::memory_order_release);
}

void TableReadThreadWork::ParseTable(ReadParams& readParams) {
    ReadTable(readParams.tableInfo ? &*readParams.tableInfo : nullptr, readParams.fileData);
}

void TableReadThreadWork::ReadTable(const TableInfo* tableInfo, const TableBytes& data) {
    if (!tableInfo) return;
    try {
        tableInfo->parseRun(data);
    } catch (const TableReadError& e) {
        Log::e("Parse table error TD" + tableInfo->fileName);
        Log::e(std::string(e.what()) + e.stack());
    } catch (const std::exception& e) {
        Log::e("Parse table error TD" + tableInfo->fileName);
        // This stack is taken in the handler, so it shows the way to ReadTable and not the place
        // of the throw; a TableReadError brings its own.
        Log::e(std::string(e.what()) + boost::stacktrace::to_string(boost::stacktrace::stacktrace()));
    } catch (...) {
        Log::e("Parse table error TD" + tableInfo->fileName);
        Log::e("unknown failure" + boost::stacktrace::to_string(boost::stacktrace::stacktrace()));
    }
}

void TableReadThreadWork::ReadSync(DTableOnParse onParse, std::string_view fileName) {
    if (!onParse) return;
    const TableInfo info{std::move(onParse), std::string(fileName)};
    ReadTable(&info, FileMgr::S().ReadSync(TableHelper::GetTableFilePath(fileName)));
}

}  // namespace Ostra
