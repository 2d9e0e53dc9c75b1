#pragma once
// A table's field types by name. Kept for tables described at run time;
// nothing fills it yet.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/DataStreamReader.h"

namespace Ostra {

class TDUniversallySchemeHeader {
public:
    std::map<std::string, int32_t, std::less<>> fieldTypeIndex;
    std::vector<DataStreamReader::FieldType> fieldTypes;
    std::string tableName;

    // The mapped type number, 0 for an unknown name.
    int32_t GetFieldTypeIndex(std::string_view fieldName) const {
        auto it = fieldTypeIndex.find(fieldName);
        return it == fieldTypeIndex.end() ? 0 : it->second;
    }
};

}  // namespace Ostra
