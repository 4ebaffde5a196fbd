#pragma once

#include "engine/FieldValue.h"
#include "engine/Sqlite.h"
#include "engine/Status.h"
#include "engine/TableFile.h"

#include <cstdint>
#include <vector>

namespace engine {

// The statements that change the records of one table file. Every change is one transaction
// of its own, begun before the statement and committed after it, so a refused or failed
// change leaves the file as it was. SQLite keeps the table's indexes; finding the records
// again in a cursor's order is the cursor's business.
class TableEditor
{
public:
    // `connection` must be open for writing on the table's file and outlive the editor.
    Status Prepare(Connection& connection, const TableFile& table);

    // One value per field in field order; std::monostate for a blank field. kInvalidParameter
    // for the wrong number of values, kInvalidFieldValue naming the field for a value that
    // does not fit it.
    Status Check(const std::vector<FieldValue>& values) const;

    // Each checks the values first. A duplicate key of a unique index answers kKeyViolation,
    // a blank field the table requires kInvalidFieldValue, both with SQLite's text.
    Status Insert(const std::vector<FieldValue>& values, std::int64_t& rowId);
    // `rowId` is the row's rowid afterwards, which changes when the table's key is the rowid.
    // A row that is no longer there answers kRecordNotFound.
    Status Modify(std::int64_t& rowId, const std::vector<FieldValue>& values);
    Status Delete(std::int64_t rowId);

private:
    Status Bind(Statement& statement, const std::vector<FieldValue>& values);
    // Runs the bound statement in a transaction; `returned` receives the RETURNING rowid.
    Status Run(Statement& statement, std::int64_t* returned);
    Status Failure(int resultCode);

    Connection* m_connection{nullptr};
    std::string m_filePath;
    std::vector<RecordLayout::Column> m_columns;
    Statement m_insert;
    Statement m_update; // the values, then the rowid as the last parameter
    Statement m_delete;
};

} // namespace engine
