#pragma once

#include "engine/Sqlite.h"
#include "engine/Status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The rowids of a cursor's records in cursor order, from a statement that selects just the
// rowid (an index-only scan for a table's order or a category's rows). Records near the last
// one reached are found by stepping that statement; a far jump builds, once, the whole list
// (8 bytes a record), after which every record is one lookup away.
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

    // The record count once the list is built.
    std::optional<std::uint32_t> KnownCount() const;

private:
    Status Build();
    Status Failure(int resultCode);

    Connection* m_connection{nullptr};
    std::string m_sql;
    std::string m_context;
    Statement m_walk;
    std::uint32_t m_walkPosition{0};
    std::vector<std::int64_t> m_rowIds;
    bool m_built{false};
};

} // namespace engine
