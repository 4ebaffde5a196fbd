#pragma once

#include "engine/EngineCursor.h"
#include "engine/RowIdSequence.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A cursor over one table file in the order of one of its indexes (or of its rowids).
// Opening reads only the schema. The count comes from COUNT(*), which SQLite answers from the
// smallest index; records are found through their rowids in cursor order (RowIdSequence) and
// read by rowid. Memo and blob fields are read only by GetField.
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
    Status Failure(int resultCode, Status fallback);

    Connection m_connection;
    TableFile m_table;
    std::vector<std::uint16_t> m_keyFields; // 1-based
    std::string m_orderBy;                  // ORDER BY clause of the cursor's order
    std::optional<std::uint32_t> m_count;
    RowIdSequence m_order;
    Statement m_row;                                 // the non-blob fields of one rowid
    std::vector<int> m_rowColumns;                   // field index of each column of m_row
    std::vector<std::unique_ptr<Statement>> m_blobs; // per field, prepared on first use
};

} // namespace engine
