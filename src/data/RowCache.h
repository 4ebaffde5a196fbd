#pragma once

#include "system/String.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The display texts of the rows a grid has painted lately, fetched by need in chunks of
// consecutive rows and kept up to a fixed number of chunks (the least recently used goes
// first), so the memory does not grow with the table.
//
// A chunk starts at the row that missed, not at a fixed boundary: a view paints from its top
// row down, so a page shown after a jump is read in one fetch of no more rows than it needs
// (the last page of a table reads just its own rows). A miss just above a cached chunk reads
// the rows above it instead, so scrolling up row by row costs one fetch per chunk too.
//
// Invalidate drops everything and starts a new generation; a fetch that was running when the
// generation changed (a re-open from inside the fetch) is discarded instead of stored.
class RowCache
{
public:
    using Row = std::vector<String>;
    // Fills `rows` with up to `count` rows from row `first` (0-based); fewer at the end.
    using Fetcher = std::function<void(int first, int count, std::vector<Row>& rows)>;

    explicit RowCache(int chunkSize = 64, int chunkLimit = 8);

    void SetFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    // The row's texts, fetching its chunk on a miss; nullptr when there is no such row or the
    // fetch was discarded. The pointer is good until the next call. A fetch that raises leaves
    // its chunk empty (so a damaged row is not read again at every paint) and passes the error on.
    const Row* Find(int row) { return Find(row, m_chunkSize); }
    // The same, reading at most `fetchRows` rows (at least one) if it has to read.
    const Row* Find(int row, int fetchRows);
    void Invalidate();

    std::uint64_t Generation() const { return m_generation; }
    int ChunkSize() const { return m_chunkSize; }
    int ChunkLimit() const { return m_chunkLimit; }
    int CachedChunks() const { return static_cast<int>(m_chunks.size()); }

private:
    struct Chunk
    {
        int First{0};
        int Count{0}; // the rows asked for; fewer came when the table ended before them
        std::uint64_t LastUse{0};
        std::vector<Row> Rows;
    };

    Chunk& Store(int first, int count, std::vector<Row> rows);
    // The rows to fetch for a miss at `row`: up to a chunk of them, within the gap between the
    // chunks around it.
    std::pair<int, int> FetchRange(int row, int fetchRows) const;

    int m_chunkSize;
    int m_chunkLimit;
    Fetcher m_fetcher;
    std::vector<Chunk> m_chunks;
    std::size_t m_lastUsed{0};
    std::uint64_t m_generation{0};
    std::uint64_t m_clock{0};
};
