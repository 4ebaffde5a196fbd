#pragma once

#include "engine/EngineCursor.h"
#include "engine/QueryGuard.h"
#include "engine/RowIdSequence.h"
#include "engine/SqlRewriter.h"
#include "engine/Sqlite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The result of one read-only SELECT over the tables of a directory. The statement runs on
// an in-memory connection to which the table files it names are attached read-only; its
// guard lets it read, with few functions, for a bounded time and memory, and nothing else. The count is SQLite's COUNT(*) over the
// statement, so no row is read to count. A plain SELECT * over one table is listed by rowid
// (RowIdSequence) and each row read by its rowid, memos only when asked for; any other
// statement is stepped, and a step back re-runs it from the start.
//
// When a table it reads is changed (FileChanging) or on Refresh, the result is computed
// afresh at the next positioning; the cursor keeps its sequence number, so it then stands on
// the record that the statement now gives at that place.
class QueryCursor : public EngineCursor
{
public:
    static Status Open(const std::string& directory, const std::string& sql,
                       std::unique_ptr<QueryCursor>& cursor);

    CursorProperties Properties() const override;
    Status Count(std::uint32_t& count) override;
    void FileChanging(const std::string& filePath) override;
    Status Refresh() override;
    void HoldRead() override;
    void ReleaseRead() override { m_connection.ReleaseRead(); }

protected:
    Status Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties) override;
    Status ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value) override;

private:
    // Forgets the result, to be computed afresh at the next positioning.
    void Forget();
    Status MoveTo(std::uint32_t sequence);
    Status PrepareKeyset(const std::string& keysetSql, const std::string& schema, const std::string& table);
    Status ReadByRowId(Statement& statement, std::int64_t rowId);
    Status Failure(int resultCode, Status fallback);
    // For "<column> LIKE '<text>'" over a table scanned in rowid order: takes the records from
    // the search index when one is ready, once per reading of the result.
    void PrepareSearch(const SqlRewriter::Shape& shape);
    void UseSearchIndex();

    QueryGuard m_guard; // before the connection, whose statements call it
    Connection m_connection;
    std::vector<std::string> m_files; // canonical paths of the attached table files
    std::string m_sql;                // as rewritten for the attached tables
    std::string m_firstTable;
    Statement m_statement;
    std::uint32_t m_position{0}; // row the statement stands on, 0 before the first
    std::optional<std::uint32_t> m_count;

    // Only for a single-table SELECT *.
    bool m_byRowId{false};
    RowIdSequence m_keys;
    Statement m_row;               // the non-blob fields of one rowid
    std::vector<int> m_rowColumns; // field index of each column of m_row
    std::vector<std::unique_ptr<Statement>> m_blobs;

    // Only for a LIKE that the search index can answer.
    std::string m_searchFile;
    std::string m_searchTable;
    std::string m_searchColumn;
    std::string m_searchPattern;
    bool m_searchAsked{false};
};

} // namespace engine
