/*
 * Turns changes to the records of one table into SQLite statements and runs them. Prepare builds
 * the insert, update and delete statements once from the table's columns and keeps the connection
 * pointer, so it has to succeed before a change is made. Insert and Modify pass their values
 * through Bind, which checks them before a transaction begins; Delete binds only a rowid. All
 * three end in Run, which wraps the statement in a transaction, and Failure sorts SQLite's result
 * codes into the engine's own statuses.
 */
#include "engine/TableEditor.h"

#include "engine/ErrorState.h"
#include "engine/ValueCheck.h"

#include <sqlite3.h>

namespace engine {

Status TableEditor::Prepare(Connection& connection, const TableFile& table)
{
    m_connection = &connection;
    m_filePath = table.FilePath;
    m_columns = table.Columns;
    const std::string name = QuoteIdentifier(table.TableName);
    std::string columns;
    std::string parameters;
    std::string assignments;
    // Both the insert and the update number their values by field position, so Bind can serve
    // either. With two fields the values are ?1 and ?2, and the update's rowid becomes ?3.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const std::string column = QuoteIdentifier(m_columns[i].Name);
        const std::string parameter = "?" + std::to_string(i + 1);
        columns += (i ? ", " : "") + column;
        parameters += (i ? ", " : "") + parameter;
        assignments += (i ? ", " : "") + column + " = " + parameter;
    }
    const std::string rowIdParameter = "?" + std::to_string(m_columns.size() + 1);
    sqlite3* db = connection.Handle();
    int rc = m_insert.Prepare(db, "INSERT INTO " + name + " (" + columns + ") VALUES (" + parameters + ")");
    if (rc == SQLITE_OK) {
        // RETURNING makes a matched update yield one row, which tells Run that the record existed
        // and what its rowid is now.
        rc = m_update.Prepare(db, "UPDATE " + name + " SET " + assignments +
                                      " WHERE rowid = " + rowIdParameter + " RETURNING rowid");
    }
    if (rc == SQLITE_OK) {
        rc = m_delete.Prepare(db, "DELETE FROM " + name + " WHERE rowid = ?1");
    }
    return rc == SQLITE_OK ? kOk : FailFromSqlite(rc, db, "Tabelle: " + m_filePath, kNotATable);
}

Status TableEditor::Check(const std::vector<FieldValue>& values) const
{
    // Has to come before the loop, which indexes m_columns by the position of each value.
    if (values.size() != m_columns.size()) {
        return Fail(kInvalidParameter, std::to_string(values.size()) + " Werte für " +
                                           std::to_string(m_columns.size()) +
                                           " Felder.\nTabelle: " + m_filePath);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const std::string mismatch = ValueMismatch(m_columns[i].Type, values[i]); !mismatch.empty()) {
            return Fail(kInvalidFieldValue,
                        "Feld: " + m_columns[i].Name + "\n" + mismatch + "\nTabelle: " + m_filePath);
        }
    }
    return kOk;
}

Status TableEditor::Failure(int resultCode)
{
    const std::string context = "Tabelle: " + m_filePath;
    sqlite3* db = m_connection->Handle();
    // These cases match SQLite's extended codes, so the whole value is compared here.
    switch (resultCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return FailFromSqlite(resultCode, db, context, kKeyViolation);
    default:
        break;
    }
    // The low byte holds the primary code. SQLITE_CONSTRAINT_NOTNULL is 1299, and 1299 & 0xff
    // gives 19, which is SQLITE_CONSTRAINT.
    if ((resultCode & 0xff) == SQLITE_CONSTRAINT) {
        return FailFromSqlite(resultCode, db, context, kInvalidFieldValue);
    }
    return FailFromSqlite(resultCode, db, context, kFileAccess);
}

Status TableEditor::Bind(Statement& statement, const std::vector<FieldValue>& values)
{
    if (const Status status = Check(values); status != kOk) {
        return status;
    }
    // SQLite refuses to bind parameters on a statement that is still in progress.
    statement.Reset();
    for (std::size_t i = 0; i < values.size(); ++i) {
        BindValue(statement, int(i + 1), values[i], m_columns[i].Type);
    }
    return kOk;
}

Status TableEditor::Run(Statement& statement, std::int64_t* returned)
{
    sqlite3* db = m_connection->Handle();
    // IMMEDIATE takes the write lock first, so waiting for another program happens before
    // anything is changed and a busy file is reported as such.
    if (const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return Failure(rc);
    }
    // The status is an argument, so Failure has already taken the error from the connection before
    // ROLLBACK can replace it.
    const auto rollBack = [&](Status status) {
        statement.Reset();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return status;
    };
    int rc = statement.Step();
    // With RETURNING, the first step delivers the row, and SQLITE_DONE straight away means that no
    // row matched the rowid. The second step brings the statement to its end.
    if (returned) {
        if (rc != SQLITE_ROW) {
            return rollBack(rc == SQLITE_DONE ? Fail(kRecordNotFound, "Tabelle: " + m_filePath)
                                              : Failure(rc));
        }
        *returned = statement.Int64(0);
        rc = statement.Step();
    }
    if (rc != SQLITE_DONE) {
        return rollBack(Failure(rc));
    }
    // A delete that matches nothing still ends in SQLITE_DONE, so only the change count reveals
    // the missing record.
    if (!returned && sqlite3_changes(db) == 0) {
        return rollBack(Fail(kRecordNotFound, "Tabelle: " + m_filePath));
    }
    statement.Reset();
    // A COMMIT refused as busy leaves the transaction open, and the next BEGIN would then fail,
    // because transactions do not nest.
    if (const int commit = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); commit != SQLITE_OK) {
        return rollBack(Failure(commit));
    }
    return kOk;
}

Status TableEditor::Insert(const std::vector<FieldValue>& values, std::int64_t& rowId)
{
    if (const Status status = Bind(m_insert, values); status != kOk) {
        return status;
    }
    if (const Status status = Run(m_insert, nullptr); status != kOk) {
        return status;
    }
    rowId = sqlite3_last_insert_rowid(m_connection->Handle());
    return kOk;
}

Status TableEditor::Modify(std::int64_t& rowId, const std::vector<FieldValue>& values)
{
    if (const Status status = Bind(m_update, values); status != kOk) {
        return status;
    }
    m_update.BindInt64(int(values.size() + 1), rowId);
    // Run fills this before it commits, so the caller's rowId stays as it was if the commit fails.
    std::int64_t changed = rowId;
    if (const Status status = Run(m_update, &changed); status != kOk) {
        return status;
    }
    rowId = changed;
    return kOk;
}

Status TableEditor::Delete(std::int64_t rowId)
{
    m_delete.Reset();
    m_delete.BindInt64(1, rowId);
    return Run(m_delete, nullptr);
}

} // namespace engine
