/*
 * Runs one read-only SELECT over the table files of a directory and serves its rows by sequence
 * number. Opening attaches the files the statement names, rewrites the statement for them,
 * installs the guard, prepares the SQL and derives the record layout from its columns. Reading
 * then takes one of two paths: a keyset of rowids with a lookup for each record, or stepping the
 * statement itself, where going back means starting over. The row position, the count and the
 * keyset are cached between calls and dropped together when a table changes.
 */
#include "engine/QueryCursor.h"

#include "engine/ErrorState.h"
#include "engine/QueryGuard.h"
#include "engine/SearchIndex.h"
#include "engine/SqlRewriter.h"
#include "engine/TableFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>

namespace engine {

namespace {

// Leaves out the line break when there is no second part, so a message without a guard reason does
// not end in an empty line.
std::string JoinLines(std::string first, const std::string& second)
{
    return second.empty() ? first : first + "\n" + second;
}

bool OnlySpaceOrSemicolons(const char* tail)
{
    // Comments after the statement are fine; a second statement is not.
    const std::string rest = tail ? tail : "";
    // The index moves past one blank, semicolon or whole comment at a time; the first character
    // that is none of these begins a second statement.
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < rest.size() && rest[i + 1] == '-') {
            // Stops on the line break itself, which the next round skips as a blank.
            while (i < rest.size() && rest[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < rest.size() && rest[i + 1] == '*') {
            const auto close = rest.find("*/", i + 2);
            i = close == std::string::npos ? rest.size() : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Statements that change something are refused by their first word already, before their
// table names are resolved; the authorizer below catches whatever hides behind a SELECT.
bool StartsAsChange(const std::string& sql)
{
    // Leading blanks and brackets are skipped and the letters that follow are put in upper case,
    // so " (delete from x" gives DELETE. A statement starting with WITH gives a word that is not
    // in the list and goes on to the authorizer.
    std::size_t i = 0;
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) {
        ++i;
    }
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]))) {
        word += char(std::toupper(static_cast<unsigned char>(sql[i++])));
    }
    static const char* const kChanges[] = {"INSERT", "UPDATE",   "DELETE",    "REPLACE", "CREATE",
                                           "DROP",   "ALTER",    "ATTACH",    "DETACH",  "PRAGMA",
                                           "VACUUM", "REINDEX",  "ANALYZE",   "BEGIN",   "COMMIT",
                                           "END",    "ROLLBACK", "SAVEPOINT", "RELEASE"};
    for (const char* change : kChanges) {
        if (word == change) {
            return true;
        }
    }
    return false;
}

} // namespace

// Adds the guard's reason to SQLite's own error, so that a statement stopped for time or memory
// says so; for other failures that part is empty.
Status QueryCursor::Failure(int resultCode, Status fallback)
{
    return FailFromSqlite(resultCode, m_connection.Handle(),
                          JoinLines("SQL: " + m_sql, m_guard.ReasonFor(resultCode)), fallback);
}

Status QueryCursor::Open(const std::string& directory, const std::string& sql,
                         std::unique_ptr<QueryCursor>& cursor)
{
    if (StartsAsChange(sql)) {
        return Fail(kSqlNotReadOnly, "SQL: " + sql);
    }
    auto opened = std::make_unique<QueryCursor>();
    if (const Status status = opened->m_connection.OpenMemory(); status != kOk) {
        return status;
    }
    sqlite3* db = opened->m_connection.Handle();

    // Attach every table file the statement names, each once.
    std::map<std::string, SqlRewriter::Table> attached;
    Status attachStatus = kOk;
    const auto resolve = [&](const std::string& name) -> std::optional<SqlRewriter::Table> {
        // After the first failed attach the remaining names are not tried, and the error that is
        // reported is the first one.
        if (attachStatus != kOk) {
            return std::nullopt;
        }
        std::string filePath;
        std::string fileName;
        // A name without a table file is not an error here; it goes back to the rewriter
        // unresolved.
        if (FindTableFile(directory, name, filePath, fileName) != kOk) {
            return std::nullopt;
        }
        // A file named twice, as in a self join, keeps its one schema instead of being attached
        // again.
        if (const auto it = attached.find(filePath); it != attached.end()) {
            return it->second;
        }
        // The file is first opened on a connection of its own, to learn the storage path and table
        // name that the ATTACH and the rewriting need.
        Connection probe;
        TableFile table;
        if (const Status status = OpenTableFile(directory, fileName, probe, table); status != kOk) {
            attachStatus = status;
            return std::nullopt;
        }
        // Schemas are numbered in the order of attaching: with nothing attached yet the first file
        // becomes t1, the next new one t2.
        const std::string schema = "t" + std::to_string(attached.size() + 1);
        Statement attach;
        int rc = attach.Prepare(db, "ATTACH DATABASE ?1 AS " + QuoteIdentifier(schema));
        if (rc == SQLITE_OK) {
            attach.BindText(1, ReadOnlyUri(table.StoragePath, table.Immutable));
            rc = attach.Step();
        }
        // One test covers both steps: a failed prepare leaves its error code in rc, which is not
        // SQLITE_DONE either.
        if (rc != SQLITE_DONE) {
            attachStatus = FailFromSqlite(rc, db, "Datei: " + filePath, kFileAccess);
            return std::nullopt;
        }
        if (opened->m_firstTable.empty()) {
            opened->m_firstTable = table.TableName;
        }
        std::error_code error;
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(filePath, error);
        // FileChanging compares with this path as text, hence the canonical form; the path as
        // found serves when it cannot be worked out.
        opened->m_files.push_back(error ? filePath : canonical.string());
        return attached[filePath] = SqlRewriter::Table{schema, table.TableName};
    };
    SqlRewriter::Shape shape;
    opened->m_sql = SqlRewriter::Rewrite(sql, resolve, &shape);
    // A failed attach also reaches the rewriter as an unresolved name, so the rewritten text is of
    // no use and the stored error is returned instead.
    if (attachStatus != kOk) {
        return attachStatus;
    }
    std::vector<std::string> schemas;
    for (const auto& [path, table] : attached) {
        schemas.push_back(table.Schema);
    }
    opened->m_connection.WatchSchemas(std::move(schemas));
    // LIKE ignores the case of the letters A to Z, as the search dialog tells its users ("SM%"
    // selects Smith), while "=" and the ranges compare with case.
    if (const Status status = opened->m_connection.Execute("PRAGMA query_only = 1", ""); status != kOk) {
        return status;
    }
    opened->m_guard.Install(db);

    const char* tail = nullptr;
    int rc = opened->m_statement.Prepare(db, opened->m_sql, &tail);
    if (rc != SQLITE_OK) {
        // A function the guard refused is an error of the statement, not a change it would make.
        const bool refused = (rc & 0xff) == SQLITE_AUTH && opened->m_guard.Reason().empty();
        return FailFromSqlite(rc, db, JoinLines("SQL: " + sql, opened->m_guard.ReasonFor(rc)),
                              refused ? kSqlNotReadOnly : kSqlError);
    }
    // SQLite reports success without a statement when the text holds only blanks or comments.
    if (!opened->m_statement.IsPrepared()) {
        return Fail(kSqlError, "SQL: " + sql + "\nLeere Anweisung.");
    }
    if (!OnlySpaceOrSemicolons(tail)) {
        return Fail(kSqlMultipleStatements, "SQL: " + sql);
    }
    // The count wraps the statement in a subquery, which a trailing comment after its
    // semicolon would break; the statement proper ends where SQLite stopped reading.
    if (tail) {
        // The tail points into m_sql, so the difference is the length SQLite consumed: "SELECT a
        // FROM x; -- note" is cut to "SELECT a FROM x;". Shrinking must come after the tail was
        // checked, since it overwrites the text there.
        opened->m_sql.resize(std::size_t(tail - opened->m_sql.c_str()));
    }
    sqlite3_stmt* statement = opened->m_statement.Handle();
    // A statement may be read-only and still give no columns; there would be no record to build
    // from it, so it is refused as well.
    if (!sqlite3_stmt_readonly(statement) || opened->m_statement.ColumnCount() == 0) {
        return Fail(kSqlNotReadOnly, "SQL: " + sql);
    }
    // No values are ever bound to the caller's statement, and SQLite would silently take an open
    // parameter as NULL.
    if (sqlite3_bind_parameter_count(statement) > 0) {
        return Fail(kSqlUnboundParameters, "SQL: " + sql);
    }

    // Fields take the declared types of their source columns; computed ones are typed by
    // their first value.
    const int columnCount = opened->m_statement.ColumnCount();
    bool peeked = false;
    int peek = SQLITE_DONE;
    std::vector<RecordLayout::Column> columns;
    for (int i = 0; i < columnCount; ++i) {
        RecordLayout::Column column;
        const char* name = sqlite3_column_name(statement, i);
        column.Name = name ? name : "";
        if (const char* declared = sqlite3_column_decltype(statement, i)) {
            column.Type = ParseDeclaredType(declared);
        } else {
            // The statement is stepped at most once for all computed columns, and not at all when
            // every column has a declared type.
            if (!peeked) {
                peek = opened->m_statement.Step();
                peeked = true;
            }
            // Without a first row, or with NULL in it, the column becomes a string of the default
            // size.
            const int type = peek == SQLITE_ROW ? sqlite3_column_type(statement, i) : SQLITE_TEXT;
            column.Type = type == SQLITE_INTEGER ? ColumnType{fldINT32, fldstNONE, 0, 0}
                          : type == SQLITE_FLOAT ? ColumnType{fldFLOAT, fldstNONE, 0, 0}
                          : type == SQLITE_BLOB  ? ColumnType{fldBLOB, fldstBINARY, 0, 0}
                                                 : ColumnType{fldZSTRING, fldstNONE, kDefaultStringSize, 0};
        }
        columns.push_back(std::move(column));
    }
    if (peeked) {
        if (peek != SQLITE_ROW && peek != SQLITE_DONE) {
            return opened->Failure(peek, kSqlError);
        }
        // Back before the first row, since m_position is still 0 and MoveTo would otherwise count
        // the peeked row as not yet read.
        opened->m_statement.Reset();
    }
    if (const Status status = opened->m_layout.Build(columns); status != kOk) {
        return status;
    }
    if (shape.SingleTable) {
        // Should SQLite not take the rowid form, the statement is simply stepped instead.
        opened->m_byRowId =
            opened->PrepareKeyset(shape.KeysetSql, shape.Source.Schema, shape.Source.TableName) == kOk;
        if (opened->m_byRowId && !shape.LikeColumn.empty()) {
            opened->PrepareSearch(shape);
        }
    }
    cursor = std::move(opened);
    return kOk;
}

// Prepares three things for reading by rowid: the list of keys, one statement for the fields
// stored in the record, and one statement for each blob field, so that blobs are not fetched with
// the row.
Status QueryCursor::PrepareKeyset(const std::string& keysetSql, const std::string& schema,
                                  const std::string& table)
{
    if (const Status status = m_keys.Prepare(m_connection, keysetSql, "SQL: " + m_sql); status != kOk) {
        return status;
    }
    const std::string source = QuoteIdentifier(schema) + "." + QuoteIdentifier(table);
    // The rowid takes column 0, so the fields start at column 1. With fields A, B (a blob) and C
    // the list is "rowid, A, C" and m_rowColumns holds 0 and 2; column 2 of the row then goes to
    // field 2.
    std::string columns = "rowid";
    m_rowColumns.clear();
    for (std::uint16_t i = 0; i < m_layout.FieldCount(); ++i) {
        if (!m_layout.IsBlob(i)) {
            columns += ", " + QuoteIdentifier(m_layout.Columns()[i].Name);
            m_rowColumns.push_back(i);
        }
    }
    if (const int rc = m_row.Prepare(m_connection.Handle(),
                                     "SELECT " + columns + " FROM " + source + " WHERE rowid = ?1");
        rc != SQLITE_OK) {
        return Failure(rc, kSqlError);
    }
    m_blobs.clear();
    for (std::uint16_t i = 0; i < m_layout.FieldCount(); ++i) {
        // A field without a blob gets an empty entry, which lets ReadBlob use the field index
        // directly.
        m_blobs.push_back(nullptr);
        if (m_layout.IsBlob(i)) {
            m_blobs.back() = std::make_unique<Statement>();
            const int rc = m_blobs.back()->Prepare(m_connection.Handle(),
                                                   "SELECT " + QuoteIdentifier(m_layout.Columns()[i].Name) +
                                                       " FROM " + source + " WHERE rowid = ?1");
            if (rc != SQLITE_OK) {
                return Failure(rc, kSqlError);
            }
        }
    }
    return kOk;
}

void QueryCursor::PrepareSearch(const SqlRewriter::Shape& shape)
{
    // Each early return here just leaves m_searchFile empty, and the result is then found by
    // scanning. The index is a shortcut, not a condition.
    if (m_files.size() != 1 || !SearchIndex::Indexable(shape.LikePattern)) {
        return;
    }
    const auto& columns = m_layout.Columns();
    const auto column = std::find_if(columns.begin(), columns.end(), [&](const RecordLayout::Column& c) {
        return EqualsNoCase(c.Name, shape.LikeColumn);
    });
    if (column == columns.end() || m_layout.IsBlob(std::uint16_t(column - columns.begin())) ||
        KindOf(column->Type) != ValueKind::Text) {
        return;
    }
    // The index gives rowid order, which is the scan's order only when SQLite scans the table
    // itself; should it take an index of the table instead, its order is kept by scanning.
    Statement plan;
    // The fourth column of EXPLAIN QUERY PLAN holds the description of a step. A single row such
    // as "SCAN Names" passes; "SCAN Names USING INDEX i" or a second row, for instance for
    // sorting, means another order or more work than a plain scan.
    if (plan.Prepare(m_connection.Handle(), "EXPLAIN QUERY PLAN " + shape.KeysetSql) != SQLITE_OK ||
        plan.Step() != SQLITE_ROW) {
        return;
    }
    const std::string detail = plan.Text(3);
    if (detail.rfind("SCAN ", 0) != 0 || detail.find(" USING ") != std::string::npos ||
        plan.Step() != SQLITE_DONE) {
        return;
    }
    // A file name that is not empty is what tells UseSearchIndex that the search may be answered
    // from the index.
    m_searchFile = m_files.front();
    m_searchTable = shape.Source.TableName;
    m_searchColumn = column->Name;
    m_searchPattern = shape.LikePattern;
}

void QueryCursor::UseSearchIndex()
{
    if (m_searchAsked || m_searchFile.empty()) {
        return;
    }
    // Set before asking, so that an index without an answer is not asked again until Forget clears
    // the flag. Until then the keys come from the scan.
    m_searchAsked = true;
    if (auto rowIds =
            SearchIndex::Instance().FindLike(m_searchFile, m_searchTable, m_searchColumn, m_searchPattern)) {
        m_keys.Adopt(std::move(*rowIds));
    }
}

// On success the statement stays on its row, so the caller must fetch the columns first and reset
// it afterwards. No row means the record has gone since the keys were listed.
Status QueryCursor::ReadByRowId(Statement& statement, std::int64_t rowId)
{
    statement.Reset();
    statement.BindInt64(1, rowId);
    const int rc = statement.Step();
    if (rc != SQLITE_ROW) {
        statement.Reset();
        return rc == SQLITE_DONE ? Fail(kRecordNotFound) : Failure(rc, kTableCorrupt);
    }
    return kOk;
}

CursorProperties QueryCursor::Properties() const
{
    CursorProperties properties;
    properties.Kind = ckQuery;
    properties.TableName = m_firstTable;
    properties.TableType = kTableTypeName;
    properties.FieldCount = m_layout.FieldCount();
    properties.RecordSize = m_layout.RecordSize();
    properties.Numbering = rnSequence;
    properties.ReadOnly = true;
    return properties;
}

Status QueryCursor::Count(std::uint32_t& count)
{
    UseSearchIndex();
    // The keyset may already know its length, for instance after taking over the index's rowids,
    // which saves running the count.
    if (!m_count && m_byRowId) {
        m_count = m_keys.KnownCount();
    }
    if (!m_count) {
        Statement counter;
        std::string sql = m_sql;
        // A semicolon inside the brackets of the subquery would be a syntax error.
        while (!sql.empty() && (std::isspace(static_cast<unsigned char>(sql.back())) || sql.back() == ';')) {
            sql.pop_back();
        }
        // The line break before the closing bracket ends a "--" comment at the end of the
        // statement, which would otherwise swallow the bracket.
        int rc = counter.Prepare(m_connection.Handle(), "SELECT COUNT(*) FROM (" + sql + "\n)");
        if (rc != SQLITE_OK) {
            return Failure(rc, kSqlError);
        }
        rc = counter.Step();
        if (rc != SQLITE_ROW) {
            return Failure(rc, kSqlError);
        }
        // The count is capped at 4294967294, one below the largest 32-bit value, instead of
        // wrapping around.
        m_count = std::uint32_t(
            std::min<std::int64_t>(counter.Int64(0), std::numeric_limits<std::uint32_t>::max() - 1));
    }
    count = *m_count;
    return kOk;
}

// Brings the statement to the given row by stepping forward. From row 5, row 7 takes two steps,
// row 5 none, and row 3 a restart and three steps. After the end or an error the position is 0
// again, so the next call starts afresh.
Status QueryCursor::MoveTo(std::uint32_t sequence)
{
    // The end of a read resets the statement.
    if (!m_statement.Busy()) {
        m_position = 0;
    }
    if (sequence < m_position) {
        m_statement.Reset();
        m_position = 0;
    }
    while (m_position < sequence) {
        const int rc = m_statement.Step();
        if (rc != SQLITE_ROW) {
            m_statement.Reset();
            m_position = 0;
            return rc == SQLITE_DONE ? Fail(kEndOfFile) : Failure(rc, kSqlError);
        }
        ++m_position;
    }
    return kOk;
}

Status QueryCursor::Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties)
{
    if (m_byRowId) {
        // Asked before the first key is taken, so that the rowids can come from the index instead
        // of a scan.
        UseSearchIndex();
        std::int64_t rowId = 0;
        if (const Status status = m_keys.RowIdAt(sequence, rowId); status != kOk) {
            return status;
        }
        properties.SequenceNumber = sequence;
        properties.PhysicalRecordNumber = std::uint32_t(rowId);
        // Without a record buffer the caller only wants the position, so the row itself is not
        // read.
        if (!record) {
            return kOk;
        }
        if (const Status status = ReadByRowId(m_row, rowId); status != kOk) {
            return status;
        }
        // The header must come first because writing it clears the whole record, fields included.
        m_layout.WriteHeader(record, Id(), sequence, rowId);
        for (std::size_t i = 0; i < m_rowColumns.size(); ++i) {
            const auto field = std::uint16_t(m_rowColumns[i]);
            m_layout.Store(record, field, ColumnValue(m_row, int(i + 1), m_layout.Columns()[field].Type));
        }
        m_row.Reset();
        return kOk;
    }
    if (const Status status = MoveTo(sequence); status != kOk) {
        return status;
    }
    properties.SequenceNumber = sequence;
    properties.PhysicalRecordNumber = sequence;
    if (!record) {
        return kOk;
    }
    // A stepped row has no rowid, so 0 is written; ReadBlob finds the row again by its sequence
    // number.
    m_layout.WriteHeader(record, Id(), sequence, 0);
    for (std::uint16_t i = 0; i < m_layout.FieldCount(); ++i) {
        if (!m_layout.IsBlob(i)) {
            m_layout.Store(record, i, ColumnValue(m_statement, i, m_layout.Columns()[i].Type));
        }
    }
    return kOk;
}

// When reading by rowid, the field must be a blob field, since only those have a statement.
// Otherwise the statement is moved back to the record's row, which runs it again from the start if
// it has already gone further.
Status QueryCursor::ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value)
{
    if (m_byRowId) {
        Statement& statement = *m_blobs[fieldIndex];
        if (const Status status = ReadByRowId(statement, RecordLayout::RowId(record)); status != kOk) {
            return status;
        }
        value = ColumnValue(statement, 0, m_layout.Columns()[fieldIndex].Type);
        statement.Reset();
        return kOk;
    }
    if (const Status status = MoveTo(RecordLayout::Sequence(record)); status != kOk) {
        return status;
    }
    value = ColumnValue(m_statement, fieldIndex, m_layout.Columns()[fieldIndex].Type);
    return kOk;
}

void QueryCursor::FileChanging(const std::string& filePath)
{
    if (std::find(m_files.begin(), m_files.end(), filePath) != m_files.end()) {
        Refresh();
    }
}

void QueryCursor::HoldRead()
{
    // The new budget must start before the read does, or the time since the previous call would
    // count against this one.
    m_guard.Restart();
    if (m_connection.HoldRead()) {
        // Another program has changed a file the statement reads since the last read.
        Forget();
    }
}

void QueryCursor::Forget()
{
    m_statement.Reset();
    m_position = 0;
    m_keys.Reset();
    // The rowids found before may no longer fit the changed table, so the index is asked again
    // with the next reading.
    m_searchAsked = false;
    m_connection.DropRead();
    m_count.reset();
}

Status QueryCursor::Refresh()
{
    // Ending the reads as well, which would keep a writer from committing.
    Forget();
    m_connection.DropRead();
    return kOk;
}

} // namespace engine
