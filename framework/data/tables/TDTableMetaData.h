#pragma once
// A table's file name (without folder and extension) and its parse routine:
// what the table loader needs to read one table.
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/tables/DataStreamReader.h"
#include "platform/scene/Delegate.h"

namespace Ostra {

using DTableOnParse = Hostrun::Delegate<void(const TableBytes& fileData)>;

class TDTableMetaData {
public:
    TDTableMetaData(DTableOnParse onParse, std::string tableName)
        : m_OnParse(std::move(onParse)), m_TableName(std::move(tableName)) {}

    const DTableOnParse& onParse() const { return m_OnParse; }
    const std::string& tableName() const { return m_TableName; }
    void SetTableName(std::string tableName) { m_TableName = std::move(tableName); }

private:
    DTableOnParse m_OnParse;
    std::string m_TableName;
};

class TableHelper {
public:
    // "config/" + fileName + ".txt"
    static std::string GetTableFilePath(std::string_view fileName) {
        std::string path = "config/";
        path += fileName;
        path += ".txt";
        return path;
    }
};

}  // namespace Ostra
