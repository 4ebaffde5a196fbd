/*
 * Checks what the engine remembers about a table file: its record count and whether its rows lie
 * in key order, which the tests see as GaplessFrom being set or not. The fixture writes a qa.db
 * into a temporary folder, and Visit opens it, samples a few positions and waits for the
 * background worker, so that facts files can be inspected afterwards. Tests then visit again after
 * leaving the file alone, rewriting it or damaging the facts, and compare the results. Facts are
 * looked up by file identity, table name and sort order, so a lookup has to use all three as the
 * engine does.
 */
#include "engine/SearchIndex.h"
#include "engine/TableFacts.h"

#include "KbFixture.h"

#include "support/CacheHome.h"

#include <cstdlib>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Both orders hold the Numbers 1 to count once each, so only the order of writing differs. Out of
// order, the step of 37 wraps around: with 5000 rows the Numbers run 1, 38, 75 and so on to 4996,
// then 33. The count must not be a multiple of 37, or Numbers would repeat.
std::vector<testsupport::KbRecord> Rows(int count, bool inNumberOrder)
{
    std::vector<testsupport::KbRecord> rows;
    for (int i = 0; i < count; ++i) {
        const int number = inNumberOrder ? i + 1 : (i * 37) % count + 1;
        rows.push_back(enginetest::Record(number, "Topic " + std::to_string(number)));
    }
    return rows;
}

class TableFactsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(OpenDirectoryDatabase(m_dir.Path().c_str(), m_db), kOk); }
    void TearDown() override { CloseDatabase(m_db); }

    // Settle makes the file count as no longer freshly written, which is what lets facts be kept
    // about it. Tests of a fresh file call WriteKnowledgeBase directly instead.
    void Write(const std::vector<testsupport::KbRecord>& rows)
    {
        testsupport::WriteKnowledgeBase(m_dir / "qa.db", rows);
        testsupport::Settle(m_dir / "qa.db");
    }

    // The count, then the Numbers at the last, first and middle positions and after a key search.
    std::vector<std::int64_t> Visit()
    {
        CursorHandle cursor = 0;
        EXPECT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        CursorProperties properties;
        GetCursorProperties(cursor, properties);
        std::vector<std::uint8_t> record(properties.RecordSize);
        // Nine values in the end: the count, then a Number and a sequence number for each of four
        // reads. With 5000 records the reads are at 5000, 1 and 2501 and at key 1667, and both
        // values of a pair are equal because the Numbers have no gaps.
        std::vector<std::int64_t> seen{count};
        const auto read = [&] {
            FieldValue value;
            bool blank = true;
            EXPECT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
            GetField(cursor, 1, record.data(), value, blank);
            RecordProperties where;
            GetRecord(cursor, kNoLock, nullptr, &where);
            seen.push_back(std::get<std::int64_t>(value));
            seen.push_back(where.SequenceNumber);
        };
        for (const std::uint32_t sequence : {count, 1u, count / 2 + 1}) {
            EXPECT_EQ(SetToSequenceNumber(cursor, sequence), kOk);
            read();
        }
        const FieldValue key = std::int64_t(count / 3 + 1);
        EXPECT_EQ(SetToKey(cursor, ksEqual, 1, &key), kOk);
        read();
        // One past the count must be refused, so a count that is too low or too high shows up here
        // or in the read of the last record.
        EXPECT_EQ(SetToSequenceNumber(cursor, count + 1), kEndOfFile);
        CloseCursor(cursor);
        // What the engine's worker learns about the file in the background is kept by now.
        SearchIndex::Instance().WaitUntilIdle();
        return seen;
    }

    // The Number of the record at `sequence`; -1 when it cannot be read.
    static std::int64_t NumberAt(CursorHandle cursor, std::uint32_t sequence,
                                 std::vector<std::uint8_t>& record)
    {
        FieldValue value;
        bool blank = true;
        // The order matters: each call relies on the one before it, and the blank check keeps
        // std::get from throwing on a value that holds no integer. Numbers start at 1, so -1
        // cannot be mistaken for one.
        if (SetToSequenceNumber(cursor, sequence) != kOk ||
            GetRecord(cursor, kNoLock, record.data(), nullptr) != kOk ||
            GetField(cursor, 1, record.data(), value, blank) != kOk || blank) {
            return -1;
        }
        return std::get<std::int64_t>(value);
    }

    static CursorProperties Properties(CursorHandle cursor)
    {
        CursorProperties properties;
        GetCursorProperties(cursor, properties);
        return properties;
    }

    std::vector<fs::path> FactsFiles() const
    {
        return m_cache.Files("facts");
    }

    // Declared first because the members below build their paths from it, and destroyed last for
    // the same reason.
    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    DatabaseHandle m_db{0};
    testsupport::CacheHome m_cache{m_dir / "cache"};
};

} // namespace

TEST_F(TableFactsTest, AnUnchangedFileOpensWithItsKeptCountAndTheSameRecordsEverywhere)
{
    // The first Visit starts without kept facts and the second with them, and both must report the
    // same records.
    for (const bool inNumberOrder : {true, false}) {
        Write(Rows(5000, inNumberOrder));
        const auto first = Visit();
        ASSERT_EQ(FactsFiles().size(), 1u);
        const auto identity = IdentityOf((m_dir / "qa.db").string());
        ASSERT_TRUE(identity);
        const auto facts = TableFacts::Load(*identity, "QA", "\"Number\", rowid");
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->Count, 5000u);
        // Both files hold the same Numbers, so a value here depends on the order in which the rows
        // were written.
        EXPECT_EQ(facts->GaplessFrom.has_value(), inNumberOrder);
        EXPECT_EQ(Visit(), first);
        std::error_code error;
        // Without this the second round could find the facts file of the first one beside its own.
        fs::remove_all(m_dir / "cache", error);
    }
}

TEST_F(TableFactsTest, AFileChangedByAnotherProgramIsCountedAgain)
{
    Write(Rows(3000, true));
    Visit();
    Write(Rows(2500, true));
    EXPECT_EQ(Visit().front(), 2500);
    // A file written a moment ago is counted, and nothing is kept about it yet.
    testsupport::WriteKnowledgeBase(m_dir / "qa.db", Rows(2000, true));
    std::error_code error;
    // Removed after the write, so that a facts file found below could only come from the next
    // Visit.
    fs::remove_all(m_dir / "cache", error);
    EXPECT_EQ(Visit().front(), 2000);
    EXPECT_TRUE(FactsFiles().empty());
}

TEST_F(TableFactsTest, ADamagedFactsFileIsIgnoredAndReplaced)
{
    Write(Rows(4000, true));
    const auto first = Visit();
    const auto files = FactsFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string good = testsupport::ReadFile(files.front());
    // An empty file, a truncated one, foreign text, and a good start with a broken count. A
    // lenient parser would read 40 from "40x0", which would then show up as the first value of
    // Visit.
    for (const std::string& damaged :
         {std::string(), good.substr(0, good.size() / 2), std::string("x\n1\n2\n"),
          good.substr(0, good.rfind("4000")) + "40x0\n-\n"}) {
        // The temporary stream closes at the end of the statement, so the damaged text is on disk
        // before Visit reads it.
        std::ofstream(files.front(), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(Visit(), first);
        EXPECT_EQ(testsupport::ReadFile(files.front()), good);
    }
}

TEST_F(TableFactsTest, RecordsNearTheEndAreFoundFromThereWhenNothingIsKept)
{
    // Written a moment ago, so nothing is kept about the file and no position is computed.
    testsupport::WriteKnowledgeBase(m_dir / "qa.db", Rows(6000, false));
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(GetRecordCount(cursor, count), kOk);
    ASSERT_EQ(count, 6000u);
    std::vector<std::uint8_t> record(Properties(cursor).RecordSize);
    // Numbers are 1 to 6000, so the record at sequence k has Number k.
    for (const std::uint32_t sequence : {6000u, 5999u, 5990u, 5600u, 5488u, 5489u, 5000u, 6000u, 1u, 3000u}) {
        EXPECT_EQ(NumberAt(cursor, sequence, record), sequence);
    }
    EXPECT_EQ(SetToSequenceNumber(cursor, 6001), kEndOfFile);
    // The end lies behind the last record, so the first step back yields 6000. The loop reads 600
    // records, down to 5401.
    ASSERT_EQ(SetToEnd(cursor), kOk);
    std::int64_t expected = 6000;
    while (expected > 5400 && GetPriorRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
        FieldValue value;
        bool blank = true;
        GetField(cursor, 1, record.data(), value, blank);
        EXPECT_EQ(std::get<std::int64_t>(value), expected--);
    }
    CloseCursor(cursor);
}

TEST_F(TableFactsTest, TheWorkerLearnsTheOrderOfAFileOpenedForTheFirstTime)
{
    for (const bool inNumberOrder : {true, false}) {
        Write(Rows(3000, inNumberOrder));
        const auto identity = IdentityOf((m_dir / "qa.db").string());
        ASSERT_TRUE(identity);
        CursorHandle cursor = 0;
        ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
        std::uint32_t count = 0;
        ASSERT_EQ(GetRecordCount(cursor, count), kOk);
        // The worker runs in the background, so its result can only be asked for once it is idle.
        // The cursor stays open meanwhile.
        SearchIndex::Instance().WaitUntilIdle();
        const auto learnt = TableFacts::Learnt(*identity, "QA", "\"Number\", rowid");
        ASSERT_TRUE(learnt);
        EXPECT_EQ(learnt->Count, 3000u);
        EXPECT_EQ(learnt->GaplessFrom.has_value(), inNumberOrder);
        // The cursor opened before the worker finished takes what it learnt.
        std::vector<std::uint8_t> record(Properties(cursor).RecordSize);
        for (const std::uint32_t sequence : {1500u, 3000u, 2u}) {
            EXPECT_EQ(NumberAt(cursor, sequence, record), sequence);
        }
        CloseCursor(cursor);
        // What was learnt must also have reached the facts file, with the same answer about the
        // order.
        const auto kept = TableFacts::Load(*identity, "QA", "\"Number\", rowid");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->GaplessFrom, learnt->GaplessFrom);
        std::error_code error;
        fs::remove_all(m_dir / "cache", error);
    }
}
