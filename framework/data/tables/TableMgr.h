#pragma once
// Loads batches of tables off the main thread. The routines read a batch on
// its own thread and poll its done flag once per frame; the caller starts them
// on a behaviour of its choice. No table of a running batch may be read on the
// main thread before the batch's callback, and two batches that parse the same
// table must not run at once.
#include <memory>
#include <vector>

#include "platform/scene/Routine.h"
#include "framework/core/events/Run.h"
#include "framework/core/app/Singleton.h"
#include "framework/data/tables/TDTableMetaData.h"
#include "framework/data/tables/TableReadThreadWork.h"

namespace Ostra {

class TableMgr : public TSingleton<TableMgr> {
public:
    // Reads TableConfig::preLoadTableArray, then calls onLoadFinish (may be
    // empty) and ends a frame later.
    Hostrun::Routine PreReadAll(Run<> onLoadFinish);
    // The same over `dataArray`, keeping isLoading and tableReadProgress.
    Hostrun::Routine ReadAll(std::vector<TDTableMetaData> dataArray, Run<> onLoadFinish);
    // Both configured arrays, blocking the calling thread until all are parsed.
    void ReloadAll();
    // One job per descriptor of the first array, then of the second; either
    // may be null.
    std::unique_ptr<TableReadThreadWork> CreateTableReadJobs(const std::vector<TDTableMetaData>* tableArrayA,
                                                             const std::vector<TDTableMetaData>* tableArrayB);

    float tableReadProgress() const { return m_TableReadProgress; }
    bool isLoading() const { return m_IsLoading; }

private:
    float m_TableReadProgress = 0;
    bool m_IsLoading = false;
};

}  // namespace Ostra
