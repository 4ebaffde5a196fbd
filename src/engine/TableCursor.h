#pragma once

#include "engine/EngineCursor.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A cursor over one table file in the order of one of its indexes (or of its rowids).
// Opening reads only the schema. The count comes from COUNT(*), which SQLite answers from the
// smallest index. Records near the start are reached by stepping an index-only walk; any
// other jump builds, once, the rowids in cursor order (8 bytes a record, one index-only scan)
// and then fetches the record by rowid. Memo and blob fields are read only by GetField.
class TableCursor : public EngineCursor
{
public:
    // `indexFields`: field names of an index separated by ';', or an index name; empty for
    // rowid order.
    static Status Open(const std::string& directory, const std::string& tableName,
                       const std::string& indexFields, std::unique_ptr<TableCursor>& cursor);

    CursorProperties Properties() const override;
    std::vector<std::uint16_t> KeyFieldNumbers() const override { return m_keyFields; }
    Status Count(std::uint32_t& count) override;
    Status SetToKey(KeySearch search, std::uint16_t fieldCount, const FieldValue* key) override;

protected:
    Status Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties) override;
    Status ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value) override;

private:
    Status Prepare();
    Status RowIdAt(std::uint32_t sequence, std::int64_t& rowId);
    Status BuildRowIds();
    Status Failure(int resultCode, Status fallback);

    Connection m_connection;
    TableFile m_table;
    std::vector<std::uint16_t> m_keyFields; // 1-based
    std::string m_orderBy;                  // ORDER BY clause of the cursor's order
    std::optional<std::uint32_t> m_count;
    std::vector<std::int64_t> m_rowIds; // built on the first far jump
    bool m_rowIdsBuilt{false};
    Statement m_walk; // rowids in cursor order, stepped forward
    std::uint32_t m_walkPosition{0};
    Statement m_row;                                 // the non-blob fields of one rowid
    std::vector<int> m_rowColumns;                   // field index of each column of m_row
    std::vector<std::unique_ptr<Statement>> m_blobs; // per field, prepared on first use
};

} // namespace engine
