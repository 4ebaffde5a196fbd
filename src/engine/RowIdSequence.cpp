#include "engine/RowIdSequence.h"

#include "engine/ErrorState.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine {

namespace {

// How far ahead the walk steps before a jump is served by the list instead.
constexpr std::uint32_t kWalkReach = 4096;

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
    return m_built ? std::optional<std::uint32_t>(std::uint32_t(m_rowIds.size())) : std::nullopt;
}

void RowIdSequence::Reset()
{
    m_walk.Reset();
    m_walkPosition = 0;
    m_rowIds.clear();
    m_rowIds.shrink_to_fit();
    m_built = false;
}

Status RowIdSequence::Build()
{
    std::vector<std::int64_t> rowIds;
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
    rowIds.shrink_to_fit();
    m_rowIds = std::move(rowIds);
    m_built = true;
    m_walk.Reset();
    m_walkPosition = 0;
    return kOk;
}

Status RowIdSequence::RowIdAt(std::uint32_t sequence, std::int64_t& rowId)
{
    if (!m_built) {
        // The end of a read resets the walk.
        if (!m_walk.Busy()) {
            m_walkPosition = 0;
        }
        if (sequence == m_walkPosition && m_walkPosition > 0) {
            rowId = m_walk.Int64(0);
            return kOk;
        }
        const bool walkable =
            sequence > m_walkPosition ? sequence - m_walkPosition <= kWalkReach : sequence <= kWalkReach;
        if (walkable) {
            if (sequence < m_walkPosition) {
                m_walk.Reset();
                m_walkPosition = 0;
            }
            while (m_walkPosition < sequence) {
                const int rc = m_walk.Step();
                if (rc != SQLITE_ROW) {
                    m_walk.Reset();
                    m_walkPosition = 0;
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

Status RowIdSequence::SequenceOf(std::int64_t rowId, std::uint32_t& sequence)
{
    if (!m_built) {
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

} // namespace engine
