#pragma once

#include "engine/IndexPositions.h"
#include "engine/Sqlite.h"
#include "engine/Status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The rowids of a cursor's records in cursor order, from a statement that selects just the
// rowid (an index-only scan for a table's order or a category's rows). Records near the last
// one reached are found by stepping that statement, far ones on the index's own pages (see
// PreparePages) or else by starting the statement there, skipping the records before it (see
// PrepareSeek); when such skips have passed over as many records as there are, the whole list
// is built once (8 bytes a record, reserved at its final size when the count is known), after
// which every record is one lookup away. When the rowids are known to run without gaps in
// cursor order, every position is computed and no list is kept at all.
class RowIdSequence
{
public:
    // `context` names the file or statement in failure messages.
    Status Prepare(Connection& connection, const std::string& keysetSql, const std::string& context);

    // The rowid of record `sequence` (1-based); kEndOfFile beyond the last record.
    Status RowIdAt(std::uint32_t sequence, std::int64_t& rowId);

    // The 1-based position of `rowId`, building the list when needed.
    Status SequenceOf(std::int64_t rowId, std::uint32_t& sequence);

    // Forgets the rowids and ends the walk's read of the file, so that the file can be changed
    // and the next call reads the order afresh.
    void Reset();

    // The record count once the list is built or the positions are computable.
    std::optional<std::uint32_t> KnownCount() const;

    // The rowids, in cursor order, found by other means (a search index).
    void Adopt(std::vector<std::int64_t> rowIds);

    // The cursor order is rowid order and the rowids run from `first` without gaps: record k
    // has rowid first + k - 1. Reset forgets it with the list.
    void SetComputable(std::int64_t first, std::uint32_t count);

    // Whether the list read last ran without gaps in cursor order, and from which rowid.
    std::optional<std::int64_t> GaplessFrom() const;

    // The count, when known, so that a list built later is reserved at its size, and records
    // near the end are found from there (see PrepareReverse).
    void ExpectCount(std::uint32_t count) { m_expected = count; }

    // The same statement in the opposite order: with the count known, records near the last
    // one (a jump to the end) are found by stepping back from it instead of listing them all.
    void PrepareReverse(const std::string& reverseSql) { m_reverseSql = reverseSql; }

    // The same statement ending in "LIMIT -1 OFFSET ?1": with the count known, a far jump
    // before the list is built that the index's pages do not answer (see PreparePages) starts
    // the walk at the record it wants, SQLite skipping the ones before it (a pass over the index
    // without handing each rowid out), instead of listing every record.
    void PrepareSeek(const std::string& seekSql);

    // The order is that of the rows of `table` by `keyColumns`, ties by rowid, as `orderBy`
    // spells it. Far jumps and the records after them are then read on the index's pages, and
    // an integer key's position is found there too, without listing the records.
    void PreparePages(const std::string& table, const std::vector<std::string>& keyColumns,
                      const std::string& orderBy, bool immutable);

    // Bytes kept to find positions, besides the list.
    std::size_t PagesMemory() const { return m_pages.MemoryUsed(); }

private:
    Status Build();
    // Resets the walk so that its next step gives record `skipped` + 1 (only 0 without a seek).
    void RestartWalk(std::uint32_t skipped);
    Status FromEnd(std::uint32_t sequence, std::int64_t& rowId);
    // The rowid of the entry the index's pages put at `sequence`, when they can tell and
    // SQLite agrees.
    bool FromPages(std::uint32_t sequence, std::int64_t& rowId);
    // Whether the first entry SQLite finds from the entry's key on is that entry.
    bool SqliteFindsEntry(const IndexEntry& entry);
    // The position of `rowId` from the index's pages: kOk, kRecordNotFound for a rowid the
    // table does not hold, or none when the pages cannot tell.
    std::optional<Status> SequenceFromPages(std::int64_t rowId, std::uint32_t& sequence);
    Status Failure(int resultCode);

    Connection* m_connection{nullptr};
    std::string m_sql;
    std::string m_context;
    Statement m_walk;
    std::uint32_t m_walkPosition{0};
    std::vector<std::int64_t> m_rowIds;
    bool m_built{false};
    std::optional<std::int64_t> m_first; // computable positions
    std::uint32_t m_count{0};            // with m_first
    std::uint32_t m_expected{0};
    std::string m_reverseSql;
    std::string m_seekSql; // the walk's statement when set
    std::uint64_t m_seekSkipped{0};
    Statement m_reverse; // reset after every use, so that it never keeps the file open
    IndexPositions m_pages;
    Statement m_fromKey;   // the first rowid of the order from a key and rowid on
    Statement m_keyOfRow;  // the key columns of one rowid
    Statement m_readGuard; // left on its row, it keeps one read open across the page reads
};

} // namespace engine
