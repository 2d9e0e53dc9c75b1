#pragma once
// The table pattern: a row class TD<Name> (one object per data row) and a
// static table class TD<Name>Table that parses the file "config/<name>.txt"
// and keeps the rows by key and in file order. A table is declared, not
// written: the row lists its columns once, the templates do the rest.
//
//   class TDRemoteConfig : public TDRow<TDRemoteConfig> {
//   public:
//       const std::string& id() const { return m_Id; }
//       const std::string& value() const { return m_Value; }
//       const std::string& TableKey() const { return m_Id; }
//       static std::span<const Column> Columns() {
//           static constexpr Column columns[] = {{"Id", &TDRemoteConfig::m_Id},
//                                                {"Value", &TDRemoteConfig::m_Value}};
//           return columns;
//       }
//   private:
//       std::string m_Id;
//       std::string m_Value;
//   };
//   class TDRemoteConfigTable : public TDTable<TDRemoteConfigTable, TDRemoteConfig> {
//   public:
//       static constexpr std::string_view TableName = "remote_config";
//   };
//
// Fields are int32_t, float, bool or std::string; field numbers follow the
// order of Columns(). Column names in the file are matched by name, so the
// file may order its columns freely and carry columns the row lacks.
//
// Threads: a parse runs on the table loader's thread and writes the caches
// without a lock; the main thread reads them only after the batch that parses
// the table has called back (TableMgr); the language table, read again while
// the game shows texts, swaps whole caches instead (TDLanguage.h). Rows found
// by GetData stay valid until the table's next parse.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "framework/data/tables/DataStreamReader.h"
#include "framework/core/log/Log.h"
#include "framework/data/tables/TDTableMetaData.h"
#include "framework/data/tables/TableIndex.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

// One column of a row class: its name in the file and the field it fills.
template <class Row>
struct TDColumn {
    std::string_view name;
    std::variant<int32_t Row::*, float Row::*, bool Row::*, std::string Row::*> field;
};

// Base of every row class. Row must have a static Columns() and TableKey().
template <class Row>
class TDRow {
public:
    using Column = TDColumn<Row>;

    // Column name -> field number, numbered from 0 in the order of Columns().
    static DataStreamReader::FieldSourceMap GetFieldHeadIndex() {
        DataStreamReader::FieldSourceMap map;
        int32_t number = 0;
        for (const Column& c : Row::Columns()) map.emplace(std::string(c.name), number++);
        return map;
    }

    // How one column of the file is read: into which field, as which type,
    // or passed over. Resolved once per parse, not at every cell.
    struct FieldReader {
        enum class Kind : uint8_t { Skip, Int, Float, Bool, String };
        Kind kind = Kind::Skip;
        int32_t Row::* i = nullptr;
        float Row::* f = nullptr;
        bool Row::* b = nullptr;
        std::string Row::* s = nullptr;
    };

    // Per column position, the read its entry of `filedIndex` numbers.
    static std::vector<FieldReader> ResolveFields(const std::vector<int32_t>& filedIndex) {
        const std::span<const Column> columns = Row::Columns();
        std::vector<FieldReader> readers(filedIndex.size());
        for (size_t c = 0; c < filedIndex.size(); ++c) {
            const int32_t f = filedIndex[c];
            if (f < 0 || static_cast<size_t>(f) >= columns.size()) continue;
            FieldReader& r = readers[c];
            std::visit(
                [&r](auto member) {
                    using T = std::remove_reference_t<decltype(std::declval<Row&>().*member)>;
                    if constexpr (std::is_same_v<T, int32_t>) r.kind = FieldReader::Kind::Int, r.i = member;
                    else if constexpr (std::is_same_v<T, float>) r.kind = FieldReader::Kind::Float, r.f = member;
                    else if constexpr (std::is_same_v<T, bool>) r.kind = FieldReader::Kind::Bool, r.b = member;
                    else r.kind = FieldReader::Kind::String, r.s = member;
                },
                columns[static_cast<size_t>(f)].field);
        }
        return readers;
    }

    // The reads of one parse grouped by field type, each with the cell it
    // reads, so a row's cells of one type are converted in one loop; the
    // reads per column position stay for rows read in order.
    struct RowPlan {
        template <class T>
        struct Field {
            size_t cell;
            T Row::* member;
        };
        std::vector<FieldReader> readers;
        std::vector<Field<int32_t>> ints;
        std::vector<Field<float>> floats;
        std::vector<Field<bool>> bools;
        std::vector<Field<std::string>> strings;
    };
    static RowPlan Plan(const DataStreamReader& dataR, std::vector<FieldReader> readers) {
        RowPlan plan;
        const size_t positions = std::min(readers.size(), dataR.fieldTypes().size());
        for (size_t c = 0; c < positions; ++c) {
            const FieldReader& r = readers[c];
            const auto cell = static_cast<size_t>(dataR.CellOfPosition(static_cast<int32_t>(c)));
            switch (r.kind) {
                case FieldReader::Kind::Int: plan.ints.push_back({cell, r.i}); break;
                case FieldReader::Kind::Float: plan.floats.push_back({cell, r.f}); break;
                case FieldReader::Kind::Bool: plan.bools.push_back({cell, r.b}); break;
                case FieldReader::Kind::String: plan.strings.push_back({cell, r.s}); break;
                case FieldReader::Kind::Skip: break;
            }
        }
        plan.readers = std::move(readers);
        return plan;
    }

    // Whether a row read over by a plan needs the reset to a fresh row first.
    // The plan's reads overwrite every field of the plan (or throw), so a
    // row whose other bytes are a fresh row's comes out of them as if reset.
    // Any other state (fields Reset derives, columns the file lacks, a text
    // that points into its own object) makes the bytes differ, and the row
    // is reset as always.
    class FreshRest {
    public:
        explicit FreshRest(const RowPlan& plan) {
            std::vector<bool> filled(sizeof(Row), false);
            const auto mark = [&](const auto& fields) {
                for (const auto& f : fields) {
                    const size_t at = Offset(&(m_Fresh.*f.member));
                    std::fill_n(filled.begin() + static_cast<ptrdiff_t>(at), sizeof(m_Fresh.*f.member), true);
                }
            };
            mark(plan.ints);
            mark(plan.floats);
            mark(plan.bools);
            mark(plan.strings);
            for (size_t at = 0; at < filled.size();) {
                if (filled[at]) {
                    ++at;
                    continue;
                }
                const size_t from = at;
                while (at < filled.size() && !filled[at]) ++at;
                m_Rest.push_back({from, at - from});
            }
        }
        bool Holds(const Row& row) const {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&row);
            const auto* fresh = reinterpret_cast<const unsigned char*>(&m_Fresh);
            for (const auto& [from, size] : m_Rest)
                if (std::memcmp(bytes + from, fresh + from, size) != 0) return false;
            return true;
        }

    private:
        size_t Offset(const void* field) const {
            return static_cast<size_t>(static_cast<const unsigned char*>(field) -
                                       reinterpret_cast<const unsigned char*>(&m_Fresh));
        }
        const Row m_Fresh = Row();
        std::vector<std::pair<size_t, size_t>> m_Rest;  // offset, size
    };

    // Reads one data row: every column of the file, each into the field its
    // entry of `filedIndex` numbers, or passed over.
    void ReadRow(DataStreamReader& dataR, const std::vector<int32_t>& filedIndex) {
        ReadRow(dataR, ResolveFields(filedIndex));
    }
    void ReadRow(DataStreamReader& dataR, std::span<const FieldReader> readers) {
        Row& self = static_cast<Row&>(*this);
        const size_t known = readers.size();
        if (dataR.ReadRowCells([&](int32_t c, std::string_view cell) {
                if (static_cast<size_t>(c) < known) ReadCell(self, readers[static_cast<size_t>(c)], dataR, cell);
            }))
            return;
        // A short row: cell by cell, so the missing cell throws in its place.
        for (int32_t c; (c = dataR.MoreFieldOnRow()) != -1;) {
            if (static_cast<size_t>(c) >= known || readers[static_cast<size_t>(c)].kind == FieldReader::Kind::Skip)
                dataR.SkipField();
            else
                ReadCell(self, readers[static_cast<size_t>(c)], dataR, dataR.ReadString());
        }
    }
    // The same, a full row's cells converted by type; a row with a cell the
    // quick conversions refuse is read again in column order.
    void ReadRow(DataStreamReader& dataR, const RowPlan& plan) {
        Row& self = static_cast<Row&>(*this);
        const auto batch = [&](const DataStreamReader::SplitCells& cells) {
            // One test per row instead of a branch per cell.
            bool plain = true;
            for (const auto& f : plan.ints) {
                int32_t v = 0;
                plain &= dataR.PlainIntCell(cells[f.cell], v);
                self.*f.member = v;
            }
            for (const auto& f : plan.floats) {
                float v = 0;
                plain &= dataR.PlainFloatCell(cells[f.cell], v);
                self.*f.member = v;
            }
            for (const auto& f : plan.bools) {
                bool v = false;
                plain &= DataStreamReader::PlainBoolCell(cells[f.cell], v);
                self.*f.member = v;
            }
            for (const auto& f : plan.strings) dataR.CopyCell(self.*f.member, cells[f.cell]);
            return plain;
        };
        const size_t known = plan.readers.size();
        if (dataR.ReadRowBatch(batch, [&](int32_t c, std::string_view cell) {
                if (static_cast<size_t>(c) < known) ReadCell(self, plan.readers[static_cast<size_t>(c)], dataR, cell);
            }))
            return;
        ReadRow(dataR, std::span<const FieldReader>(plan.readers));
    }

    // Runs once per row after the row was added; rows that derive fields from
    // their cells hide it with their own, which throws TableCellError for a
    // cell it cannot use.
    void Reset() {}

private:
    static void ReadCell(Row& self, const FieldReader& r, const DataStreamReader& dataR, std::string_view cell) {
        switch (r.kind) {
            case FieldReader::Kind::Int: self.*r.i = dataR.IntCell(cell); break;
            case FieldReader::Kind::Float: self.*r.f = dataR.FloatCell(cell); break;
            case FieldReader::Kind::Bool: self.*r.b = dataR.BoolCell(cell); break;
            case FieldReader::Kind::String: dataR.CopyCell(self.*r.s, cell); break;
            case FieldReader::Kind::Skip: break;
        }
    }
};

// Base of every table class, over the table class itself (for its name and
// the hooks it may hide) and its row class. Table must have a static
// `TableName`; it may hide Parse, OnAddRow, AddParsedRow, GetData and set
// MissingKeyIsError.
template <class Table, class Row>
class TDTable {
public:
    using RowPtr = std::shared_ptr<const Row>;
    using Key = std::remove_cvref_t<decltype(std::declval<const Row&>().TableKey())>;
    using KeyArg = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

    // A missing key on lookup is a warning unless the table says otherwise.
    static constexpr bool MissingKeyIsError = false;

    static TDTableMetaData& metaData() { return Store().m_MetaData; }

    // Clears the caches, reads every data row, logs the success message. A
    // failure (no data, a bad header, a short row) throws TableReadError and
    // leaves the rows added before it.
    static void Parse(const TableBytes& fileData) {
        Data& d = Store();
        d.m_DataCache.clear();
        d.m_DataList.clear();
        DataStreamReader reader(fileData, TableHelper::GetTableFilePath(d.m_MetaData.tableName()));
        ReadRows(reader);
        Log::i(SuccessMessage());
    }
    static void Reload(const TableBytes& fileData) { Table::Parse(fileData); }

    // Every data row of the reader, each handed to AddParsedRow. The rows of
    // one parse live side by side in one block that their pointers share.
    static void ReadRows(DataStreamReader& reader) {
        const int32_t rows = reader.GetRowCount();
        const DataStreamReader::FieldSourceMap head = Row::GetFieldHeadIndex();
        const std::vector<int32_t> fieldIndex = reader.GetFieldIndex(head);
        if (!reader.GetSchemeName().empty()) reader.CheckFieldMatch(head, Store().m_MetaData.tableName());
        if (rows <= 0) return;
        Store().m_DataCache.reserve(static_cast<size_t>(rows));
        Store().m_DataList.reserve(static_cast<size_t>(rows));
        const auto plan = Row::Plan(reader, Row::ResolveFields(fieldIndex));
        const bool reuse = ReusableBlock(static_cast<size_t>(rows));
        if (!reuse) {
            Store().m_Block = std::make_shared<Row[]>(static_cast<size_t>(rows));
            Store().m_BlockRows = static_cast<size_t>(rows);
        }
        // One hold on the block goes from row pointer to row pointer, moved,
        // so a row costs no count of its own.
        std::shared_ptr<Row> held(Store().m_Block, nullptr);
        Row* const block = Store().m_Block.get();
        // The reset is spared only where the row's reads are the plan's own
        // (a row class may hide ReadRow).
        constexpr bool planReads = requires {
            static_cast<void (TDRow<Row>::*)(DataStreamReader&, const typename Row::RowPlan&)>(&Row::ReadRow);
        };
        std::optional<typename Row::FreshRest> fresh;
        if (reuse && planReads) fresh.emplace(plan);
        for (int32_t i = 0; i < rows; ++i) {
            Row& slot = block[static_cast<size_t>(i)];
            if constexpr (std::is_move_assignable_v<Row>) {
                if (reuse && !(fresh && fresh->Holds(slot))) slot = Row();
            }
            std::shared_ptr<Row> row(std::move(held), &slot);
            row->ReadRow(reader, plan);
            try {
                Table::AddParsedRow(row);
            } catch (const TableCellError& e) {
                reader.FailInLastRow(e.column(), e.what());
            }
            held = std::move(row);
        }
    }

    // The parse's step per row: OnAddRow, then the row's Reset().
    static void AddParsedRow(const std::shared_ptr<Row>& row) {
        Table::OnAddRow(row);
        row->Reset();
    }

    // A key already present logs the duplicate message and drops the row.
    static void OnAddRow(const std::shared_ptr<Row>& row) {
        Data& d = Store();
        auto [it, added] = d.m_DataCache.try_emplace(Key(row->TableKey()), row);
        if (!added) {
            Log::e(DuplicateMessage(), it->first);
            return;
        }
        d.m_DataList.push_back(it->second);
    }
    static void CompleteRowAdd(const Row& /*row*/) {}

    static int32_t count() { return static_cast<int32_t>(Store().m_DataCache.size()); }
    static const std::vector<RowPtr>& dataList() { return Store().m_DataList; }

    // The row of the key, or null after the missing-key message.
    static const Row* GetData(KeyArg key) {
        Data& d = Store();
        auto it = d.m_DataCache.find(key);
        if (it != d.m_DataCache.end()) return it->second.get();
        if constexpr (Table::MissingKeyIsError) Log::e(MissingKeyMessage(), key);
        else Log::w(MissingKeyMessage(), key);
        return nullptr;
    }

    static const std::string& SuccessMessage() {
        static const std::string text = "Parse Success " + std::string(Hostrun::TypeNameOf<Row>());
        return text;
    }
    static const std::string& DuplicateMessage() {
        static const std::string text =
            "Invaild,  " + std::string(Hostrun::TypeNameOf<Table>()) + " Id already exists {0}";
        return text;
    }
    static const std::string& MissingKeyMessage() {
        static const std::string text = "Can't find key {0} in " + std::string(Hostrun::TypeNameOf<Row>());
        return text;
    }

protected:
    struct Data {
        TDTableMetaData m_MetaData;
        TableIndex<Key, RowPtr> m_DataCache;
        std::vector<RowPtr> m_DataList;  // file order
        // The rows of the last parse, side by side.
        std::shared_ptr<Row[]> m_Block;
        size_t m_BlockRows = 0;
    };
    // The last parse's block serves again when it has room for exactly this
    // many rows and nothing outside the table holds one of them: its rows are
    // reset and read over, so their texts keep their room and nothing is
    // freed and allocated again row by row.
    static bool ReusableBlock(size_t rows) {
        if constexpr (!std::is_move_assignable_v<Row>) {
            return false;
        } else {
            const Data& d = Store();
            return d.m_Block && d.m_BlockRows == rows && d.m_Block.use_count() == 1;
        }
    }
    // Made on first use of the table class.
    static Data& Store() {
        static Data data{TDTableMetaData(DTableOnParse(&Table::Parse), std::string(Table::TableName)), {}, {}};
        return data;
    }
};

}  // namespace Ostra
