/*
 * Turns lists of table descriptors into one batch of read jobs and waits for that batch, either in
 * a coroutine that looks at the done flag once per frame or by blocking the caller. The batch
 * object lives in the coroutine frame or on the stack, so leaving either one joins the reader
 * thread in the batch's destructor. A callback runs only after the done flag is seen, when the
 * parsed tables may be read.
 */
#include "framework/data/tables/TableMgr.h"

#include "framework/data/tables/TableConfig.h"

namespace Ostra {

std::unique_ptr<TableReadThreadWork> TableMgr::CreateTableReadJobs(const std::vector<TDTableMetaData>* tableArrayA,
                                                                   const std::vector<TDTableMetaData>* tableArrayB) {
    auto work = std::make_unique<TableReadThreadWork>();
    for (const auto* tables : {tableArrayA, tableArrayB}) {
        if (!tables) continue;
        for (const TDTableMetaData& meta : *tables) work->AddJob(meta.tableName(), meta.onParse());
    }
    return work;
}

Hostrun::Routine TableMgr::PreReadAll(Run<> onLoadFinish) {
    std::unique_ptr<TableReadThreadWork> work = CreateTableReadJobs(&TableConfig::preLoadTableArray, nullptr);
    work->Start();
    while (!work->isDone()) co_await Hostrun::NextFrame();
    if (onLoadFinish) onLoadFinish();
    co_await Hostrun::NextFrame();
}

Hostrun::Routine TableMgr::ReadAll(std::vector<TDTableMetaData> dataArray, Run<> onLoadFinish) {
    std::unique_ptr<TableReadThreadWork> work = CreateTableReadJobs(&dataArray, nullptr);
    m_IsLoading = true;
    // Also when the routine goes with its owner before the end.
    struct ClearLoading {
        bool& flag;
        ~ClearLoading() { flag = false; }
    } clearLoading{m_IsLoading};
    work->Start();
    while (!work->isDone()) {
        // A batch of no tables has no progress to report.
        if (work->readMaxCount() > 0)
            m_TableReadProgress = static_cast<float>(work->finishedCount()) / static_cast<float>(work->readMaxCount());
        co_await Hostrun::NextFrame();
    }
    // Cleared before the callback, so that code run from it already sees isLoading() as false. The
    // guard above acts only when the routine's frame goes, which on the normal path is a frame
    // later.
    m_IsLoading = false;
    if (onLoadFinish) onLoadFinish();
    co_await Hostrun::NextFrame();
}

void TableMgr::ReloadAll() {
    std::unique_ptr<TableReadThreadWork> work =
        CreateTableReadJobs(&TableConfig::preLoadTableArray, &TableConfig::delayLoadTableArray);
    work->Start();
    work.reset();  // waits for the batch's thread
}

}  // namespace Ostra
