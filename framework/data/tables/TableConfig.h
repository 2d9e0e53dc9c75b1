#pragma once
// The tables to load, filled by the application's table module before
// loading: the start-up tables and those read later on demand.
#include <vector>

#include "framework/data/tables/TDTableMetaData.h"

namespace Ostra {

class TableConfig {
public:
    TableConfig() = delete;
    static inline std::vector<TDTableMetaData> preLoadTableArray;
    static inline std::vector<TDTableMetaData> delayLoadTableArray;
};

}  // namespace Ostra
