/*
 * Compares the entries that IndexPositions reads straight from an index's pages with the order
 * SQLite itself gives. Each test writes a table file with small pages, opens it through
 * OrderOfFile, holds a read on the connection and asks for entries by position. The parameterised
 * cases vary key type, key order, size and deletions; single tests cover the situations where the
 * pages must give no answer and SQLite has to find the record. The last suite damages an index on
 * purpose and checks that an answer is either SQLite's own or withheld, both directly and through
 * the jumps of a cursor.
 */
#include "engine/IndexPositions.h"

#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/Sqlite.h"
#include "engine/TableFile.h"

#include "SmallPageFile.h"

#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <sqlite3.h>

using namespace engine;
using enginetest::IndexPages;
using enginetest::RowIdByOffset;
using enginetest::SmallRows;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// Rows count from 0, so the numbers run from 1 without gaps.
std::int64_t InRowIdOrder(std::uint32_t row)
{
    return row + 1;
}

// Unique for fewer than 10007 rows (a prime), and in another order than the rows.
std::int64_t Scattered(std::uint32_t row)
{
    // Row 270 gives 9991 and row 271 wraps round to 21. As 37 shares no factor with the prime, no
    // remainder repeats within 10007 rows.
    return (std::int64_t(row) * 37) % 10007 + 1;
}

// Negative and positive, from one byte to eight in the record.
std::int64_t OfEveryWidth(std::uint32_t row)
{
    const std::int64_t r = row;
    // Row 2 gives 162 and row 3 gives -813; row 2999 reaches about -8.1e14, more than six bytes
    // hold, which SQLite stores in eight.
    return (row % 2 ? -1 : 1) * (r * r * r * r * 10 + r);
}

// SQLite gives this name to the index it makes for the primary key of QA, so it covers Topic where
// a case makes Topic the key.
const char* const kNumberIndex = "sqlite_autoindex_QA_1";

struct OrderCase
{
    // Becomes part of the test's name, so it holds only letters and digits.
    const char* Name;
    // Rows written before Then runs; from 1000 on, the test insists on an index of at least three
    // levels.
    std::uint32_t Rows;
    std::int64_t (*NumberOf)(std::uint32_t);
    // A length above the page size of 512 forces keys onto overflow pages.
    std::size_t TopicLength;
    const char* Then;   // SQL run after the rows are written
    const char* Column; // of the order
    const char* Index;  // that SQLite reads the order from
    const char* PrimaryKey{"Number"};
};

// The rowid settles ties between equal keys, as it does inside an SQLite index, so each record has
// exactly one position.
std::string OrderBy(const std::string& column)
{
    return "\"" + column + "\", rowid";
}

// A file opened read-only as the engine opens it, and the positions of its order by `column`.
struct OrderOfFile
{
    OrderOfFile(const fs::path& file, const std::string& column)
    {
        EXPECT_EQ(OpenReadOnlyFile(file.string(), Db), kOk);
        Positions.Prepare(Db, "QA", {column}, OrderBy(column), false);
    }
    // Declared before Positions, so it is destroyed after it and outlives the object prepared on
    // it.
    Connection Db;
    IndexPositions Positions;
};

class IndexPositionsTest : public ::testing::TestWithParam<OrderCase>
{
};

} // namespace

// Visits all positions, compares each rowid with SQLite's list and each key with the column value
// read by that rowid, and for integer keys also asks for the way back from key to position.
TEST_P(IndexPositionsTest, EveryPositionHoldsTheEntryOfSqlitesOwnWalk)
{
    const OrderCase& order = GetParam();
    TempDir dir;
    const fs::path file = dir / "qa.db";
    // Pages of 512 bytes hold few entries, so a few thousand rows are enough for interior pages
    // below the root.
    enginetest::WriteSmallPageKb(file, SmallRows(order.Rows, order.NumberOf, order.TopicLength), 512,
                                 order.Then, order.PrimaryKey);
    const std::vector<std::int64_t> expected = enginetest::RowIdsInOrder(file, order.Column);
    if (order.Rows >= 1000) {
        EXPECT_GE(IndexPages(file, order.Index).Levels(), 3)
            << "the index must be more than a root and leaves";
    }
    OrderOfFile opened(file, order.Column);
    Connection& connection = opened.Db;
    IndexPositions& positions = opened.Positions;
    Statement keyOf;
    ASSERT_EQ(keyOf.Prepare(connection.Handle(),
                            std::string("SELECT \"") + order.Column + "\" FROM QA WHERE rowid = ?1"),
              SQLITE_OK);
    // Number is the only integer column among the cases; the others are text and are compared by
    // their bytes.
    const bool integerKey = std::string(order.Column) == "Number";

    // Held over the whole loop, since EntryAt answers only during a read.
    connection.HoldRead();
    // Positions count from 1 and the list from 0, hence the position - 1 below.
    for (std::uint32_t position = 1; position <= expected.size(); ++position) {
        const std::optional<IndexEntry> entry = positions.EntryAt(position);
        ASSERT_TRUE(entry) << position;
        ASSERT_EQ(entry->RowId, expected[position - 1]) << position;
        // SQLite refuses to bind a value to a statement that has been stepped and not reset.
        keyOf.Reset();
        keyOf.BindInt64(1, entry->RowId);
        ASSERT_EQ(keyOf.Step(), SQLITE_ROW);
        ASSERT_EQ(entry->Key.size(), 1u);
        if (integerKey) {
            EXPECT_EQ(entry->Key[0].Type, IndexEntry::Value::Integer);
            EXPECT_EQ(entry->Key[0].Number, keyOf.Int64(0)) << position;
            EXPECT_EQ(positions.PositionOf({keyOf.Int64(0)}, entry->RowId), position);
        } else {
            EXPECT_EQ(entry->Key[0].Type, IndexEntry::Value::Text);
            EXPECT_EQ(entry->Key[0].Bytes, keyOf.Text(0)) << position;
        }
        // Leaves no statement standing on a row when the loop ends and the read is released.
        keyOf.Reset();
    }
    EXPECT_FALSE(positions.EntryAt(expected.size() + 1)) << "nothing beyond the last entry";
    EXPECT_FALSE(positions.EntryAt(0));
    const auto count = std::uint32_t(expected.size());
    // Checks the OFFSET helper that later tests use as their reference. With 3000 entries it tries
    // 1, 1000, 1500 and 3000; with one entry the divisions give 0, which the condition skips.
    for (const std::uint32_t position : {1u, count / 3, count / 2, count}) {
        if (position >= 1 && position <= count) {
            EXPECT_EQ(RowIdByOffset(connection.Handle(), order.Column, position), expected[position - 1]);
        }
    }
    // An empty list has no front(). No generator yields the key: in OfEveryWidth row 59 gives
    // -121173669 and row 61 gives -138458471, with nothing between them.
    if (integerKey && !expected.empty()) {
        EXPECT_FALSE(positions.PositionOf({-123456789}, expected.front())) << "a key the index does not hold";
    }
    connection.ReleaseRead();
}

// TextPrimaryKey moves the automatic index to Topic, KeysOnOverflowPages has topics of 700
// characters on pages of 512 bytes, and RepeatedKeys depends on the rowid to order equal
// categories. EmptyTable and OneRow try the limits, where the whole index fits on its root.
INSTANTIATE_TEST_SUITE_P(
    Orders, IndexPositionsTest,
    ::testing::Values(OrderCase{"GaplessNumbers", 3000, InRowIdOrder, 0, "", "Number", kNumberIndex},
                      OrderCase{"NumbersOutOfRowIdOrder", 3000, Scattered, 0, "", "Number", kNumberIndex},
                      OrderCase{"NumbersOfEveryWidth", 3000, OfEveryWidth, 0, "", "Number", kNumberIndex},
                      OrderCase{"DeletedRows", 4000, Scattered, 0,
                                "DELETE FROM QA WHERE Number % 3 = 0 OR Number BETWEEN 1000 AND 1400",
                                "Number", kNumberIndex},
                      OrderCase{"TextKeys", 3000, Scattered, 0, "", "Topic", "Topic"},
                      OrderCase{"TextPrimaryKey", 3000, Scattered, 0, "", "Topic", kNumberIndex, "Topic"},
                      OrderCase{"KeysOnOverflowPages", 1200, Scattered, 700, "", "Topic", "Topic"},
                      OrderCase{"RepeatedKeys", 3000, Scattered, 0, "", "Category", "Category"},
                      OrderCase{"EmptyTable", 0, Scattered, 0, "", "Number", kNumberIndex},
                      OrderCase{"OneRow", 1, Scattered, 0, "", "Number", kNumberIndex}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(IndexPositionsReadTest, ReadsPagesOnlyWhileTheConnectionHoldsARead)
{
    TempDir dir;
    const fs::path file = dir / "qa.db";
    enginetest::WriteSmallPageKb(file, SmallRows(3000, InRowIdOrder));
    OrderOfFile opened(file, "Number");
    Connection& connection = opened.Db;
    IndexPositions& positions = opened.Positions;
    EXPECT_FALSE(positions.EntryAt(1500)) << "no read, no lock: a writer may be changing the pages";
    connection.HoldRead();
    EXPECT_TRUE(positions.EntryAt(1500));
    // What was learnt during the read must not be used after it, when a writer may change the file
    // again.
    connection.ReleaseRead();
    EXPECT_FALSE(positions.EntryAt(1500));
}

// A NULL key starts no walk from the key, so SQLite finds that record; the others still come
// from the pages.
TEST(IndexPositionsReadTest, LeavesRecordsWithoutAKeyToSqlite)
{
    TempDir dir;
    const fs::path file = dir / "qa.db";
    enginetest::WriteSmallPageKb(file, SmallRows(3000, Scattered), 512,
                                 "UPDATE QA SET Category = NULL WHERE Number <= 200");
    const std::vector<std::int64_t> expected = enginetest::RowIdsInOrder(file, "Category");
    OrderOfFile opened(file, "Category");
    Connection& connection = opened.Db;
    IndexPositions& positions = opened.Positions;
    connection.HoldRead();
    // SQLite sorts NULL first. Scattered goes round its 10007 values twelve times in 3000 rows and
    // meets five or six numbers up to 200 each time, so 60 to 72 records have no key: position 20
    // is one of them, position 190 is not.
    EXPECT_FALSE(positions.EntryAt(20));
    // Asked forwards and backwards, and after a refusal, so no answer may depend on the one
    // before.
    for (const std::uint32_t position : {2000u, 190u, 3000u, 1200u}) {
        const std::optional<IndexEntry> entry = positions.EntryAt(position);
        ASSERT_TRUE(entry) << position;
        EXPECT_EQ(entry->RowId, expected[position - 1]);
    }
    connection.ReleaseRead();
}

// Without an index on Number SQLite sorts the rows for that order, and no pages know it.
TEST(IndexPositionsReadTest, KnowsNoOrderThatSqliteSorts)
{
    TempDir dir;
    const fs::path file = dir / "qa.db";
    enginetest::WriteSmallPageKb(file, SmallRows(3000, Scattered), 512, "", "Topic");
    OrderOfFile opened(file, "Number");
    opened.Db.HoldRead();
    EXPECT_FALSE(opened.Positions.EntryAt(1500));
    opened.Db.ReleaseRead();
}

TEST(IndexPositionsReadTest, LeavesAWalModeFileToSqlite)
{
    TempDir dir;
    const fs::path file = dir / "qa.db";
    enginetest::WriteSmallPageKb(file, SmallRows(3000, InRowIdOrder));
    enginetest::ConvertToWal(file);
    {
        // Without a log it is read as immutable.
        OrderOfFile opened(file, "Number");
        Connection& connection = opened.Db;
        IndexPositions& positions = opened.Positions;
        connection.HoldRead();
        EXPECT_FALSE(positions.EntryAt(1500));
        connection.ReleaseRead();
    }
    // A writer keeps its latest pages in the log, where only SQLite finds them.
    sqlite3* writer = nullptr;
    // Stays open until the checks are done: closing the last connection would copy the log into
    // the file and delete it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    enginetest::RunSql(writer, "DELETE FROM QA WHERE Number <= 100");
    ASSERT_TRUE(fs::exists(dir / "qa.db-wal"));
    OrderOfFile opened(file, "Number");
    Connection& connection = opened.Db;
    IndexPositions& positions = opened.Positions;
    connection.HoldRead();
    EXPECT_FALSE(positions.EntryAt(1500));
    // The numbers ran from 1 to 3000, so 101 comes first only if the connection sees the deletion
    // in the log.
    EXPECT_EQ(RowIdByOffset(connection.Handle(), "Number", 1), 101);
    connection.ReleaseRead();
    sqlite3_close(writer);
}

namespace {

struct Damage
{
    const char* Name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // It changes the pages in memory; the file appears only with Save.
    void (*Apply)(IndexPages& pages);
};

// Each entry breaks one thing: a page's kind, a child pointer, a cell count, a cell pointer, a
// size or a key. Some leave pages that cannot be read, others leave pages that still look well
// formed but lead to other records.
const Damage kDamages[] = {
    {"InteriorPageOfAnotherKind", [](IndexPages& pages) { pages.Byte(pages.Root(), 0) = 13; }},
    {"ChildBeyondTheFile", [](IndexPages& pages) { pages.SetChild(pages.Root(), 0, pages.PageCount() + 5); }},
    {"ChildPointingBackToTheRoot",
     [](IndexPages& pages) { pages.SetChild(pages.Child(pages.Root(), 1), 1, pages.Root()); }},
    {"SubtreeReachedTwice",
     [](IndexPages& pages) { pages.SetChild(pages.Root(), 1, pages.Child(pages.Root(), 0)); }},
    {"LeafCountBeyondItsPage",
     [](IndexPages& pages) { pages.SetCellCount(pages.MiddleLeaf(pages.Root()), 0xFFFF); }},
    {"LeafCountRaised",
     [](IndexPages& pages) {
         const std::uint32_t leaf = pages.MiddleLeaf(pages.Root());
         // The three extra cell pointers are taken from whatever bytes follow the real ones.
         pages.SetCellCount(leaf, pages.CellCount(leaf) + 3);
     }},
    {"LeafCountLowered",
     [](IndexPages& pages) {
         const std::uint32_t leaf = pages.MiddleLeaf(pages.Root());
         // The page still reads well, but two entries vanish from SQLite's walk too, so later
         // positions have to move up with it.
         pages.SetCellCount(leaf, pages.CellCount(leaf) - 2);
     }},
    {"CellPointerIntoTheHeader",
     [](IndexPages& pages) { pages.SetCellAt(pages.MiddleLeaf(pages.Root()), 1, 9); }},
    {"CellSizeRunningOn",
     [](IndexPages& pages) {
         const std::uint32_t leaf = pages.MiddleLeaf(pages.Root());
         const std::uint32_t cell = pages.CellAt(leaf, 1);
         // A variable-length integer in SQLite's format takes at most nine bytes and goes on while
         // the high bit is set, so nine times 0xFF is the longest there is.
         for (std::uint32_t i = 0; i < 9; ++i) {
             pages.Byte(leaf, cell + i) = 0xFF;
         }
     }},
    {"RecordHeaderLongerThanTheRecord",
     [](IndexPages& pages) {
         const std::uint32_t leaf = pages.MiddleLeaf(pages.Root());
         // Skips the one-byte payload size and makes the record claim a header of 127 bytes, more
         // than the whole short record has.
         pages.Byte(leaf, pages.CellAt(leaf, 2) + 1) = 0x7F;
     }},
    {"InteriorKeyChanged",
     [](IndexPages& pages) {
         // Only a key's content changes and the page structure stays intact. The offset below is 4
         // + 1 + 3 = 8 bytes into the cell.
         const std::uint32_t interior = pages.Child(pages.Root(), 1);
         // Past the child's page number, the payload size and the record's header of three bytes.
         pages.Byte(interior, pages.CellAt(interior, 0) + 8) ^= 0x5A;
     }},
};

class DamagedIndexTest : public ::testing::TestWithParam<Damage>
{
};

} // namespace

// Whatever the damage, the pages never answer another record than SQLite's own OFFSET read
// gives; a cursor's jumps show exactly what they show when SQLite makes them on its own (a
// WAL-mode copy of the same bytes), SQLite's failure where it fails, and every record shown after
// a jump is the one SQLite's OFFSET read gives there.
TEST_P(DamagedIndexTest, NeverGivesAnotherRecordThanSqlite)
{
    TempDir dir;
    const fs::path sound = dir / "sound" / "qa.db";
    // Deleting every seventh number leaves roughly 5140 of the 6000 rows, so positions 5200 and
    // 6000 lie past the end.
    enginetest::WriteSmallPageKb(sound, SmallRows(6000, Scattered), 512,
                                 "DELETE FROM QA WHERE Number % 7 = 0");
    IndexPages pages(sound, kNumberIndex);
    // Several damages change a child of the root as an interior page, which takes a level between
    // root and leaves.
    ASSERT_GE(pages.Levels(), 3);
    GetParam().Apply(pages);
    const fs::path damaged = dir / "damaged" / "qa.db";
    fs::create_directories(damaged.parent_path());
    pages.Save(damaged);

    // The reference for both runs below: plain SQLite on the damaged file, without the engine.
    sqlite3* sqlite = nullptr;
    ASSERT_EQ(sqlite3_open_v2(damaged.c_str(), &sqlite, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    {
        OrderOfFile opened(damaged, "Number");
        Connection& connection = opened.Db;
        IndexPositions& positions = opened.Positions;
        connection.HoldRead();
        for (std::uint32_t position = 1; position <= 5200; position += 7) {
            // No answer is acceptable here, a different record is not. Every seventh position is
            // tried, up to and past the end.
            if (const std::optional<IndexEntry> entry = positions.EntryAt(position)) {
                EXPECT_EQ(RowIdByOffset(sqlite, "Number", position), entry->RowId) << position;
            }
        }
        connection.ReleaseRead();
    }

    // The same damaged bytes in a WAL-mode file, whose far jumps SQLite makes on its own.
    const fs::path walDamaged = dir / "wal" / "qa.db";
    fs::create_directories(walDamaged.parent_path());
    pages.Save(walDamaged);
    // Done after the damage is saved, so that both files carry the same damaged index.
    enginetest::ConvertToWal(walDamaged);

    testsupport::EngineOnOwnConfig engine(dir / "engine.cfg");
    // What a cursor shows at each of a run of jumps: the status and the record's rowid.
    const auto jumps = [&](const fs::path& file) {
        std::vector<std::pair<Status, std::int64_t>> seen;
        DatabaseHandle db = 0;
        EXPECT_EQ(OpenDirectoryDatabase(file.parent_path().c_str(), db), kOk);
        CursorHandle cursor = 0;
        const Status opened = OpenTable(db, "qa.db", "Number", cursor);
        for (const std::uint32_t position : {5000u, 4300u, 200u, 5100u, 4999u, 2500u, 6000u}) {
            RecordProperties properties;
            // If the table could not even be opened, that status stands for every jump, and the
            // two files can still be compared.
            Status status = opened == kOk ? SetToSequenceNumber(cursor, position) : opened;
            if (status == kOk) {
                status = GetRecord(cursor, kNoLock, nullptr, &properties);
            }
            // A failed jump records -1, so no leftover record number enters the comparison.
            seen.emplace_back(status, status == kOk ? std::int64_t(properties.PhysicalRecordNumber) : -1);
            const std::optional<std::int64_t> expected = RowIdByOffset(sqlite, "Number", position);
            if (status == kOk) {
                EXPECT_EQ(expected, std::int64_t(properties.PhysicalRecordNumber)) << position;
            }
            // Where SQLite finds no record, through damage or past the end, the cursor must not
            // show one.
            if (!expected) {
                EXPECT_NE(status, kOk) << position;
            }
            // And the records a grid shows after it (which SQLite's own walk may fail to reach
            // where it passes over the damage).
            for (std::uint32_t next = position + 1; next <= position + 40 && status == kOk; ++next) {
                // The first status other than kOk ends the run without a check of its own; only
                // records really shown are compared.
                status = GetNextRecord(cursor, kNoLock, nullptr, &properties);
                if (status == kOk) {
                    EXPECT_EQ(RowIdByOffset(sqlite, "Number", next),
                              std::int64_t(properties.PhysicalRecordNumber))
                        << next;
                }
            }
        }
        CloseCursor(cursor);
        CloseDatabase(db);
        return seen;
    };
    // Statuses and rowids must agree jump by jump, so reading the pages may change neither a
    // result nor a failure.
    EXPECT_EQ(jumps(damaged), jumps(walDamaged));
    sqlite3_close(sqlite);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedIndexTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.Name); });
