#include "engine/RowIdSequence.h"

#include "engine/ErrorState.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// How far ahead the walk steps before a jump is served by the list instead.
constexpr std::uint32_t kWalkReach = 4096;
// How far back from the last record the reverse statement steps; it starts afresh each time.
constexpr std::uint32_t kReverseReach = 512;

} // namespace

Status RowIdSequence::Failure(int resultCode)
{
    return FailFromSqlite(resultCode, m_connection->Handle(), m_context, kTableCorrupt);
}

Status RowIdSequence::Prepare(Connection& connection, const std::string& keysetSql,
                              const std::string& context)
{
    m_connection = &connection;
    m_sql = keysetSql;
    m_context = context;
    if (const int rc = m_walk.Prepare(connection.Handle(), keysetSql); rc != SQLITE_OK) {
        return FailFromSqlite(rc, connection.Handle(), context, kNotATable);
    }
    return kOk;
}

std::optional<std::uint32_t> RowIdSequence::KnownCount() const
{
    if (m_first) {
        return m_count;
    }
    return m_built ? std::optional<std::uint32_t>(std::uint32_t(m_rowIds.size())) : std::nullopt;
}

void RowIdSequence::Reset()
{
    RestartWalk(0);
    m_rowIds.clear();
    m_rowIds.shrink_to_fit();
    m_built = false;
    m_first.reset();
    m_expected = 0;
    m_seekSkipped = 0;
    m_pages.Forget();
}

void RowIdSequence::Adopt(std::vector<std::int64_t> rowIds)
{
    RestartWalk(0);
    m_first.reset();
    m_rowIds = std::move(rowIds);
    m_built = true;
}

void RowIdSequence::SetComputable(std::int64_t first, std::uint32_t count)
{
    RestartWalk(0);
    m_rowIds.clear();
    m_rowIds.shrink_to_fit();
    m_built = false;
    m_first = first;
    m_count = count;
}

std::optional<std::int64_t> RowIdSequence::GaplessFrom() const
{
    if (m_first) {
        return m_first;
    }
    if (!m_built || m_rowIds.empty()) {
        return std::nullopt;
    }
    const std::int64_t first = m_rowIds.front();
    for (std::size_t i = 0; i < m_rowIds.size(); ++i) {
        if (m_rowIds[i] != first + std::int64_t(i)) {
            return std::nullopt;
        }
    }
    return first;
}

Status RowIdSequence::Build()
{
    // Reserved at the count when it is known, so that the list never grows by copying (which
    // needs the old and the new list at once) and is never copied to shrink it either.
    std::vector<std::int64_t> rowIds;
    rowIds.reserve(m_expected);
    Statement scan;
    int rc = scan.Prepare(m_connection->Handle(), m_sql);
    if (rc != SQLITE_OK) {
        return Failure(rc);
    }
    while ((rc = scan.Step()) == SQLITE_ROW) {
        rowIds.push_back(scan.Int64(0));
    }
    if (rc != SQLITE_DONE) {
        return Failure(rc);
    }
    m_rowIds = std::move(rowIds);
    m_built = true;
    RestartWalk(0);
    return kOk;
}

Status RowIdSequence::RowIdAt(std::uint32_t sequence, std::int64_t& rowId)
{
    if (m_first) {
        if (sequence < 1 || sequence > m_count) {
            return Fail(kEndOfFile);
        }
        rowId = *m_first + sequence - 1;
        return kOk;
    }
    if (!m_built) {
        // The end of a read resets the walk.
        if (!m_walk.Busy()) {
            RestartWalk(0);
        }
        if (sequence == m_walkPosition && m_walkPosition > 0) {
            rowId = m_walk.Int64(0);
            return kOk;
        }
        const bool walkable =
            sequence > m_walkPosition ? sequence - m_walkPosition <= kWalkReach : sequence <= kWalkReach;
        if (!walkable && !m_reverseSql.empty() && sequence >= 1 && sequence <= m_expected &&
            m_expected - sequence < kReverseReach) {
            return FromEnd(sequence, rowId);
        }
        // The index's pages cost a few reads for any distance, and keep nothing of the list;
        // records after one found there are read from its leaf.
        if (!walkable && FromPages(sequence, rowId)) {
            return kOk;
        }
        // Seeks cost a pass over the records they skip: once they have passed over as many as
        // the list holds, the list is built, so that a run of far jumps costs at most twice it.
        const bool seekable = !m_seekSql.empty() && sequence >= 1 && m_seekSkipped < m_expected;
        if (walkable || seekable) {
            if (!walkable || sequence < m_walkPosition) {
                RestartWalk(seekable ? sequence - 1 : 0);
                if (seekable) {
                    m_seekSkipped += sequence - 1;
                }
            }
            while (m_walkPosition < sequence) {
                const int rc = m_walk.Step();
                if (rc != SQLITE_ROW) {
                    RestartWalk(0);
                    return rc == SQLITE_DONE ? Fail(kEndOfFile) : Failure(rc);
                }
                ++m_walkPosition;
            }
            rowId = m_walk.Int64(0);
            return kOk;
        }
        if (const Status status = Build(); status != kOk) {
            return status;
        }
    }
    if (sequence < 1 || sequence > m_rowIds.size()) {
        return Fail(kEndOfFile);
    }
    rowId = m_rowIds[sequence - 1];
    return kOk;
}

void RowIdSequence::PrepareSeek(const std::string& seekSql)
{
    // Only a speed-up: should it not prepare, the walk stays the plain statement.
    m_seekSql.clear();
    if (m_walk.Prepare(m_connection->Handle(), seekSql) == SQLITE_OK) {
        m_seekSql = seekSql;
    } else {
        m_walk.Prepare(m_connection->Handle(), m_sql);
    }
    RestartWalk(0);
}

void RowIdSequence::RestartWalk(std::uint32_t skipped)
{
    m_walk.Reset();
    if (!m_seekSql.empty()) {
        m_walk.BindInt64(1, skipped);
    }
    m_walkPosition = skipped;
}

Status RowIdSequence::FromEnd(std::uint32_t sequence, std::int64_t& rowId)
{
    if (!m_reverse.IsPrepared()) {
        if (const int rc = m_reverse.Prepare(m_connection->Handle(), m_reverseSql); rc != SQLITE_OK) {
            return Failure(rc);
        }
    }
    m_reverse.Reset();
    for (std::uint32_t steps = m_expected - sequence + 1; steps > 0; --steps) {
        const int rc = m_reverse.Step();
        if (rc != SQLITE_ROW) {
            m_reverse.Reset();
            return rc == SQLITE_DONE ? Fail(kEndOfFile) : Failure(rc);
        }
    }
    rowId = m_reverse.Int64(0);
    m_reverse.Reset();
    return kOk;
}

Status RowIdSequence::SequenceOf(std::int64_t rowId, std::uint32_t& sequence)
{
    if (m_first) {
        if (rowId < *m_first || rowId - *m_first >= std::int64_t(m_count)) {
            return Fail(kRecordNotFound);
        }
        sequence = std::uint32_t(rowId - *m_first + 1);
        return kOk;
    }
    if (!m_built) {
        if (const std::optional<Status> status = SequenceFromPages(rowId, sequence)) {
            return *status == kOk ? kOk : Fail(*status);
        }
        if (const Status status = Build(); status != kOk) {
            return status;
        }
    }
    // A linear pass over memory is a fraction of a millisecond even for a million records,
    // and needs no second, inverse list.
    const auto it = std::find(m_rowIds.begin(), m_rowIds.end(), rowId);
    if (it == m_rowIds.end()) {
        return Fail(kRecordNotFound);
    }
    sequence = std::uint32_t(it - m_rowIds.begin() + 1);
    return kOk;
}

void RowIdSequence::PreparePages(const std::string& table, const std::vector<std::string>& keyColumns,
                                 const std::string& orderBy, bool immutable)
{
    // Only a speed-up: whatever does not prepare leaves far jumps to the seek.
    m_pages.Prepare(*m_connection, table, {}, orderBy, true);
    std::string columns;
    std::string values;
    for (std::size_t i = 0; i < keyColumns.size(); ++i) {
        columns += QuoteIdentifier(keyColumns[i]) + ", ";
        values += "?" + std::to_string(i + 1) + ", ";
    }
    const std::string name = QuoteIdentifier(table);
    sqlite3* db = m_connection->Handle();
    if (keyColumns.empty() ||
        m_fromKey.Prepare(db, "SELECT rowid FROM " + name + " WHERE (" + columns + "rowid) >= (" + values +
                                  "?" + std::to_string(keyColumns.size() + 1) + ") ORDER BY " + orderBy +
                                  " LIMIT 1") != SQLITE_OK ||
        m_keyOfRow.Prepare(db, "SELECT " + columns.substr(0, columns.size() - 2) + " FROM " + name +
                                   " WHERE rowid = ?1") != SQLITE_OK ||
        m_readGuard.Prepare(db, "SELECT 1 FROM sqlite_schema LIMIT 1") != SQLITE_OK) {
        return;
    }
    m_pages.Prepare(*m_connection, table, keyColumns, orderBy, immutable);
}

bool RowIdSequence::FromPages(std::uint32_t sequence, std::int64_t& rowId)
{
    if (!m_readGuard.IsPrepared() || sequence == 0) {
        return false;
    }
    // The guard's read lasts from the first page read to SQLite's check of the entry, also when
    // no transaction holds one, so that both see the same state of the file.
    m_readGuard.Reset();
    bool found = false;
    if (m_readGuard.Step() == SQLITE_ROW) {
        const std::optional<IndexEntry> entry = m_pages.EntryAt(sequence);
        // An entry found on pages read afresh must be the one SQLite finds by its key; the
        // records after it on the same leaf follow in the order SQLite's own walk gives them.
        found = entry && (m_pages.AnsweredFromKeptLeaf() || SqliteFindsEntry(*entry));
        if (found) {
            rowId = entry->RowId;
        } else if (entry) {
            m_pages.Distrust();
        }
    }
    m_readGuard.Reset();
    return found;
}

bool RowIdSequence::SqliteFindsEntry(const IndexEntry& entry)
{
    m_fromKey.Reset();
    int parameter = 1;
    for (const IndexEntry::Value& value : entry.Key) {
        switch (value.Type) {
        case IndexEntry::Value::Integer:
            m_fromKey.BindInt64(parameter++, value.Number);
            break;
        case IndexEntry::Value::Float:
            m_fromKey.BindDouble(parameter++, value.Floating);
            break;
        case IndexEntry::Value::Text:
            m_fromKey.BindText(parameter++, value.Bytes);
            break;
        case IndexEntry::Value::Blob:
            m_fromKey.BindBlob(parameter++, value.Bytes);
            break;
        }
    }
    m_fromKey.BindInt64(parameter, entry.RowId);
    const bool found = m_fromKey.Step() == SQLITE_ROW && m_fromKey.Int64(0) == entry.RowId;
    m_fromKey.Reset();
    return found;
}

std::optional<Status> RowIdSequence::SequenceFromPages(std::int64_t rowId, std::uint32_t& sequence)
{
    if (!m_readGuard.IsPrepared()) {
        return std::nullopt;
    }
    std::optional<Status> found;
    m_readGuard.Reset();
    m_keyOfRow.Reset();
    if (m_readGuard.Step() == SQLITE_ROW) {
        m_keyOfRow.BindInt64(1, rowId);
        const int rc = m_keyOfRow.Step();
        std::vector<std::int64_t> key;
        for (int i = 0; rc == SQLITE_ROW && i < m_keyOfRow.ColumnCount(); ++i) {
            if (sqlite3_column_type(m_keyOfRow.Handle(), i) != SQLITE_INTEGER) {
                break;
            }
            key.push_back(m_keyOfRow.Int64(i));
        }
        if (rc == SQLITE_DONE) {
            found = kRecordNotFound;
        } else if (rc == SQLITE_ROW && int(key.size()) == m_keyOfRow.ColumnCount()) {
            const std::optional<std::uint64_t> position = m_pages.PositionOf(key, rowId);
            // The way down compared keys, the way back counts entries: both must meet.
            if (position && *position <= std::numeric_limits<std::uint32_t>::max()) {
                const std::optional<IndexEntry> entry = m_pages.EntryAt(*position);
                if (entry && entry->RowId == rowId) {
                    sequence = std::uint32_t(*position);
                    found = kOk;
                } else {
                    m_pages.Distrust();
                }
            }
        }
    }
    m_keyOfRow.Reset();
    m_readGuard.Reset();
    return found;
}

} // namespace engine
