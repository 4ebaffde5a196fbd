#include "data/RowCache.h"

#include <algorithm>

RowCache::RowCache(int chunkSize, int chunkLimit)
    : m_chunkSize(std::max(1, chunkSize)), m_chunkLimit(std::max(1, chunkLimit))
{
}

const RowCache::Row* RowCache::Find(int row)
{
    if (row < 0) {
        return nullptr;
    }
    const int first = row / m_chunkSize * m_chunkSize;
    auto it =
        std::find_if(m_chunks.begin(), m_chunks.end(), [first](const Chunk& c) { return c.First == first; });
    Chunk* chunk = it == m_chunks.end() ? nullptr : &*it;
    if (!chunk) {
        if (!m_fetcher) {
            return nullptr;
        }
        const std::uint64_t generation = m_generation;
        std::vector<Row> rows;
        try {
            m_fetcher(first, m_chunkSize, rows);
        } catch (...) {
            if (generation == m_generation) {
                Store(first, {});
            }
            throw;
        }
        if (generation != m_generation) {
            return nullptr;
        }
        chunk = &Store(first, std::move(rows));
    }
    chunk->LastUse = ++m_clock;
    const auto offset = static_cast<std::size_t>(row - first);
    return offset < chunk->Rows.size() ? &chunk->Rows[offset] : nullptr;
}

RowCache::Chunk& RowCache::Store(int first, std::vector<Row> rows)
{
    if (static_cast<int>(m_chunks.size()) >= m_chunkLimit) {
        // The least recently used chunk gives its place up; the others stay where they are.
        Chunk& oldest =
            *std::min_element(m_chunks.begin(), m_chunks.end(),
                              [](const Chunk& a, const Chunk& b) { return a.LastUse < b.LastUse; });
        oldest = Chunk{first, ++m_clock, std::move(rows)};
        return oldest;
    }
    m_chunks.push_back(Chunk{first, ++m_clock, std::move(rows)});
    return m_chunks.back();
}

void RowCache::Invalidate()
{
    m_chunks.clear();
    ++m_generation;
}
