#include "data/RowCache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A source of `total` rows whose text is the row number; it records every fetch.
struct CountingSource
{
    int total;
    std::vector<std::pair<int, int>> fetches;

    RowCache::Fetcher Fetcher()
    {
        return [this](int first, int count, std::vector<RowCache::Row>& rows) {
            fetches.emplace_back(first, count);
            for (int row = first; row < std::min(total, first + count); ++row) {
                rows.push_back({String::number(row)});
            }
        };
    }
};

} // namespace

TEST(RowCache, FetchesAChunkFromTheMissedRowWithinTheGapAroundIt)
{
    CountingSource source{1000000, {}};
    RowCache cache(64, 8);
    cache.SetFetcher(source.Fetcher());
    struct Case
    {
        int Row;
        const char* Text;            // nullptr: no such row
        std::pair<int, int> Fetched; // {-1, 0}: served from the cache
    };
    const Case cases[] = {
        {0, "0", {0, 64}},
        {63, "63", {-1, 0}},
        {64, "64", {64, 64}},
        // The last page after a jump: only the rows that exist are read, once.
        {999970, "999970", {999970, 64}},
        {999999, "999999", {-1, 0}},
        {1000000, nullptr, {-1, 0}},
        // Just above a cached chunk the chunk ends there, so scrolling up reads ahead upwards.
        {999969, "999969", {999906, 64}},
        {999905, "999905", {999842, 64}},
        // A gap narrower than a chunk is read whole and no row is read twice.
        {130, "130", {130, 64}},
        {128, "128", {128, 2}},
        {-1, nullptr, {-1, 0}},
        {5, "5", {-1, 0}},
    };
    for (const Case& c : cases) {
        const std::size_t before = source.fetches.size();
        const RowCache::Row* row = cache.Find(c.Row);
        if (c.Text) {
            ASSERT_NE(row, nullptr) << c.Row;
            EXPECT_EQ((*row)[0], c.Text);
        } else {
            EXPECT_EQ(row, nullptr) << c.Row;
        }
        if (c.Fetched.first < 0) {
            EXPECT_EQ(source.fetches.size(), before) << c.Row;
        } else {
            ASSERT_EQ(source.fetches.size(), before + 1) << c.Row;
            EXPECT_EQ(source.fetches.back(), c.Fetched) << c.Row;
        }
    }
    EXPECT_LE(cache.CachedChunks(), cache.ChunkLimit());
    // A caller that shows fewer rows reads fewer at a time.
    ASSERT_NE(cache.Find(500000, 10), nullptr);
    EXPECT_EQ(source.fetches.back(), (std::pair<int, int>{500000, 10}));
    EXPECT_EQ(cache.Find(500010, 10)->front(), "500010");
    EXPECT_EQ(source.fetches.back(), (std::pair<int, int>{500010, 10}));
}

TEST(RowCache, KeepsOnlyTheMostRecentlyUsedChunks)
{
    CountingSource source{10000, {}};
    RowCache cache(10, 3);
    cache.SetFetcher(source.Fetcher());
    for (int row : {0, 10, 20, 0, 30}) { // 10 is the least recently used when 30 comes
        cache.Find(row);
    }
    EXPECT_EQ(cache.CachedChunks(), 3);
    source.fetches.clear();
    cache.Find(0);
    cache.Find(20);
    cache.Find(30);
    EXPECT_TRUE(source.fetches.empty());
    cache.Find(10);
    EXPECT_EQ(source.fetches.size(), 1u);
}

TEST(RowCache, DiscardsAFetchOvertakenByAnInvalidation)
{
    RowCache cache(8, 4);
    int fetches = 0;
    bool reopenDuringFetch = true;
    cache.SetFetcher([&](int first, int count, std::vector<RowCache::Row>& rows) {
        ++fetches;
        for (int i = 0; i < count; ++i) {
            rows.push_back({QStringLiteral("old %1").arg(first + i)});
        }
        if (reopenDuringFetch) {
            reopenDuringFetch = false;
            cache.Invalidate(); // the dataset was re-opened while its rows were being read
        }
    });
    const auto generation = cache.Generation();
    EXPECT_EQ(cache.Find(3), nullptr);
    EXPECT_NE(cache.Generation(), generation);
    EXPECT_EQ(cache.CachedChunks(), 0);
    ASSERT_NE(cache.Find(3), nullptr);
    EXPECT_EQ(fetches, 2);
    cache.Invalidate();
    EXPECT_EQ(cache.CachedChunks(), 0);
}

TEST(RowCache, AFailingChunkIsReportedOnceAndLeftEmpty)
{
    RowCache cache(8, 4);
    int fetches = 0;
    cache.SetFetcher([&](int, int, std::vector<RowCache::Row>&) {
        ++fetches;
        throw std::runtime_error("damaged");
    });
    EXPECT_THROW(cache.Find(2), std::runtime_error);
    EXPECT_EQ(cache.Find(3), nullptr);
    EXPECT_EQ(fetches, 1);
    cache.Invalidate();
    EXPECT_THROW(cache.Find(2), std::runtime_error);
}
