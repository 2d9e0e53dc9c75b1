/*
 * Answers which step rows belong to a guide by a linear scan of the step table, forwards or
 * backwards, so the rows of one guide need not stand together.
 */
#include "framework/guide/tables/TDGuide.h"

namespace Ostra {

std::vector<TDGuideStepTable::RowPtr> TDGuideStepTable::GetDataAsGuideID(int32_t guideID) {
    std::vector<RowPtr> out;
    for (const RowPtr& row : dataList())
        if (row->guideID() == guideID) out.push_back(row);
    return out;
}

// The bare pointer does not keep its row alive, unlike the RowPtr copies in GetDataAsGuideID.
const TDGuideStep* TDGuideStepTable::GetGuideFirstStep(int32_t guideID) {
    for (const RowPtr& row : dataList())
        if (row->guideID() == guideID) return row.get();
    return nullptr;
}

const TDGuideStep* TDGuideStepTable::GetGuideLastStep(int32_t guideID) {
    const std::vector<RowPtr>& rows = dataList();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if ((*it)->guideID() == guideID) return it->get();
    return nullptr;
}

}  // namespace Ostra
