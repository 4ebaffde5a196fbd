/*
 * Keeps recently read rows in chunks that never overlap. Find looks in the chunk used last, then
 * in the others, and on a miss asks FetchRange for a free range, runs the fetcher and lets Store
 * keep the result. Each use stamps the chunk from a growing clock, and the lowest stamp is evicted
 * first.
 */
#include "data/RowCache.h"

#include <algorithm>
#include <limits>

RowCache::RowCache(int chunkSize, int chunkLimit)
    : m_chunkSize(std::max(1, chunkSize)), m_chunkLimit(std::max(1, chunkLimit))
{
}

const RowCache::Row* RowCache::Find(int row, int fetchRows)
{
    if (row < 0) {
        return nullptr;
    }
    const auto holds = [row](const Chunk& c) { return row >= c.First && row - c.First < c.Count; };
    // A paint asks for the cells of a few rows in turn, nearly always from the chunk just used.
    Chunk* chunk = m_lastUsed < m_chunks.size() && holds(m_chunks[m_lastUsed]) ? &m_chunks[m_lastUsed] : nullptr;
    if (!chunk) {
        const auto it = std::find_if(m_chunks.begin(), m_chunks.end(), holds);
        chunk = it == m_chunks.end() ? nullptr : &*it;
    }
    if (!chunk) {
        if (!m_fetcher) {
            return nullptr;
        }
        const auto [first, count] = FetchRange(row, std::max(1, fetchRows));
        // The fetcher may call Invalidate, which empties m_chunks; the number saved here shows
        // that afterwards.
        const std::uint64_t generation = m_generation;
        std::vector<Row> rows;
        try {
            m_fetcher(first, count, rows);
        } catch (...) {
            if (generation == m_generation) {
                Store(first, count, {});
            }
            throw;
        }
        if (generation != m_generation) {
            return nullptr;
        }
        if (static_cast<int>(rows.size()) > count) {
            rows.resize(static_cast<std::size_t>(count));
        }
        chunk = &Store(first, count, std::move(rows));
    }
    chunk->LastUse = ++m_clock;
    m_lastUsed = static_cast<std::size_t>(chunk - m_chunks.data());
    const auto offset = static_cast<std::size_t>(row - chunk->First);
    // A row past the end of the table lies inside Count but beyond the rows that came, so the
    // answer is nullptr without another fetch.
    return offset < chunk->Rows.size() ? &chunk->Rows[offset] : nullptr;
}

std::pair<int, int> RowCache::FetchRange(int row, int fetchRows) const
{
    int gapStart = 0;
    int gapEnd = std::numeric_limits<int>::max();
    for (const Chunk& c : m_chunks) {
        if (c.First > row) {
            gapEnd = std::min(gapEnd, c.First);
        } else {
            gapStart = std::max(gapStart, c.First + c.Count);
        }
    }
    // With rows 100 to 163 cached, a miss at 99 for 64 rows moves the start back to 36 and reads
    // 36 to 99.
    int first = row;
    if (gapEnd - row < fetchRows) {
        first = std::max(gapStart, gapEnd - fetchRows);
    }
    // Cut at the next chunk, so no row is held twice.
    const int count = static_cast<int>(std::min<std::int64_t>(fetchRows, std::int64_t(gapEnd) - first));
    return {first, count};
}

RowCache::Chunk& RowCache::Store(int first, int count, std::vector<Row> rows)
{
    if (static_cast<int>(m_chunks.size()) >= m_chunkLimit) {
        // The least recently used chunk gives its place up; the others stay where they are.
        Chunk& oldest =
            *std::min_element(m_chunks.begin(), m_chunks.end(),
                              [](const Chunk& a, const Chunk& b) { return a.LastUse < b.LastUse; });
        oldest = Chunk{first, count, ++m_clock, std::move(rows)};
        return oldest;
    }
    m_chunks.push_back(Chunk{first, count, ++m_clock, std::move(rows)});
    return m_chunks.back();
}

void RowCache::Invalidate()
{
    // m_lastUsed keeps its old value; Find checks it against the size before using it.
    m_chunks.clear();
    ++m_generation;
}
