#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/RowIdSequence.h"
#include "engine/TableFile.h"

#include "KbFixture.h"
#include "KbGenerator.h"
#include "SmallPageFile.h"

using namespace engine;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// Enough records that jumps go beyond the stepping reach and take the rowid list.
constexpr std::uint32_t kRecords = 12000;

class LargeTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(kbgen::GenerateKb(m_dir / "qa.db", kRecords, 5), "");
        ASSERT_EQ(OpenDirectoryDatabase(m_dir.Path().c_str(), m_db), kOk);
    }
    void TearDown() override { CloseDatabase(m_db); }

    std::int64_t NumberAt(CursorHandle cursor, std::uint32_t sequence)
    {
        CursorProperties properties;
        EXPECT_EQ(GetCursorProperties(cursor, properties), kOk);
        std::vector<std::uint8_t> record(properties.RecordSize);
        EXPECT_EQ(SetToSequenceNumber(cursor, sequence), kOk) << sequence;
        RecordProperties rp;
        EXPECT_EQ(GetRecord(cursor, kNoLock, record.data(), &rp), kOk);
        EXPECT_EQ(rp.SequenceNumber, sequence);
        FieldValue value;
        bool blank = true;
        EXPECT_EQ(GetField(cursor, 1, record.data(), value, blank), kOk);
        return blank ? -1 : std::get<std::int64_t>(value);
    }

    TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    DatabaseHandle m_db{0};
};

} // namespace

TEST_F(LargeTableTest, JumpsAnywhereInTableOrder)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    for (const std::uint32_t sequence : {3u, 4000u, 11999u, 2u, 7000u, 7001u, 6999u, 12000u, 1u}) {
        EXPECT_EQ(NumberAt(cursor, sequence), std::int64_t(sequence));
    }
    const FieldValue key = std::int64_t(9876);
    ASSERT_EQ(SetToKey(cursor, ksEqual, 1, &key), kOk);
    RecordProperties rp;
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 9876u);
    ASSERT_EQ(GetNextRecord(cursor, kNoLock, nullptr, &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 9877u);
    CloseCursor(cursor);
}

TEST_F(LargeTableTest, CategoryResultsAgreeWhetherListedByRowidOrStepped)
{
    // The first statement is read through rowids, the second (a column list) by stepping.
    CursorHandle byRowId = 0;
    CursorHandle stepped = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'VCL' ORDER BY Number", byRowId), kOk);
    ASSERT_EQ(OpenQuery(m_db, "SELECT Number, A FROM QA WHERE Category = 'VCL' ORDER BY Number", stepped),
              kOk);
    std::uint32_t count = 0;
    std::uint32_t steppedCount = 0;
    ASSERT_EQ(GetRecordCount(byRowId, count), kOk);
    ASSERT_EQ(GetRecordCount(stepped, steppedCount), kOk);
    ASSERT_EQ(count, steppedCount);
    ASSERT_GT(count, 400u);
    CursorProperties a;
    CursorProperties b;
    GetCursorProperties(byRowId, a);
    GetCursorProperties(stepped, b);
    std::vector<std::uint8_t> recordA(a.RecordSize);
    std::vector<std::uint8_t> recordB(b.RecordSize);
    for (const std::uint32_t sequence : {count, 1u, count / 2, count / 2 - 1, 2u, count - 1}) {
        const std::int64_t number = NumberAt(byRowId, sequence);
        EXPECT_EQ(number, NumberAt(stepped, sequence)) << sequence;
        RecordProperties rp;
        ASSERT_EQ(GetRecord(byRowId, kNoLock, recordA.data(), &rp), kOk);
        EXPECT_EQ(rp.PhysicalRecordNumber, std::uint32_t(number)) << "the row's own number in its file";
        ASSERT_EQ(GetRecord(stepped, kNoLock, recordB.data(), nullptr), kOk);
        FieldValue answerA;
        FieldValue answerB;
        bool blank = true;
        ASSERT_EQ(GetField(byRowId, 7, recordA.data(), answerA, blank), kOk);
        ASSERT_EQ(GetField(stepped, 2, recordB.data(), answerB, blank), kOk);
        EXPECT_EQ(answerA, answerB) << sequence;
        EXPECT_GT(std::get<std::string>(answerA).size(), 100u);
    }
    CloseCursor(byRowId);
    CloseCursor(stepped);
}

// Far jumps before any list is built start the walk at the wanted record. In an order that is
// not rowid order (the category index), every jump, forward, back and near the end, must land
// on the record that stepping from the first one reaches.
TEST_F(LargeTableTest, FarJumpsInAnIndexOrderFindWhatSteppingFinds)
{
    CursorHandle stepped = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Category", stepped), kOk);
    std::vector<std::int64_t> numbers{0};
    ASSERT_EQ(SetToBegin(stepped), kOk);
    CursorProperties properties;
    ASSERT_EQ(GetCursorProperties(stepped, properties), kOk);
    std::vector<std::uint8_t> record(properties.RecordSize);
    while (GetNextRecord(stepped, kNoLock, record.data(), nullptr) == kOk) {
        FieldValue value;
        bool blank = true;
        ASSERT_EQ(GetField(stepped, 1, record.data(), value, blank), kOk);
        numbers.push_back(std::get<std::int64_t>(value));
    }
    CloseCursor(stepped);
    ASSERT_EQ(numbers.size(), kRecords + 1);
    ASSERT_NE(numbers[6000], 6000) << "the category order must differ from rowid order";

    CursorHandle jumping = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Category", jumping), kOk);
    for (const std::uint32_t sequence :
         {6000u, 6001u, 5990u, 9000u, 4097u, 4096u, 11000u, 11999u, 2u, 8000u}) {
        EXPECT_EQ(NumberAt(jumping, sequence), numbers[sequence]) << sequence;
    }
    EXPECT_NE(SetToSequenceNumber(jumping, kRecords + 1), kOk) << "nothing beyond the last record";
    CloseCursor(jumping);
}

namespace {

// A sequence over QA in Number order, prepared as a table cursor prepares it.
void PrepareNumberOrder(Connection& connection, RowIdSequence& order, std::uint32_t count, bool immutable)
{
    const std::string orderBy = "\"Number\", rowid";
    ASSERT_EQ(order.Prepare(connection, "SELECT rowid FROM QA ORDER BY " + orderBy, "QA"), kOk);
    order.PrepareReverse("SELECT rowid FROM QA ORDER BY \"Number\" DESC, rowid DESC");
    order.PrepareSeek("SELECT rowid FROM QA ORDER BY " + orderBy + " LIMIT -1 OFFSET ?1");
    order.PreparePages("QA", {"Number"}, orderBy, immutable);
    order.ExpectCount(count);
}

} // namespace

// Far jumps and the positions of rowids come from the index's pages: right, whether or not a
// transaction holds the read, and without listing the rowids; a WAL-mode file gives the same
// through SQLite alone.
TEST(RowIdSequencePagesTest, FarJumpsAndPositionsListNothing)
{
    TempDir dir;
    const auto file = dir / "qa.db";
    enginetest::WriteSmallPageKb(
        file, enginetest::SmallRows(9000, [](std::uint32_t row) { return (row * 37) % 10007 + 1; }), 512,
        "DELETE FROM QA WHERE Number % 5 = 0");
    const auto wal = dir / "wal" / "qa.db";
    fs::create_directories(wal.parent_path());
    fs::copy_file(file, wal);
    enginetest::ConvertToWal(wal);
    const std::vector<std::int64_t> expected = enginetest::RowIdsInOrder(file, "Number");
    const auto count = std::uint32_t(expected.size());

    for (const bool walMode : {false, true}) {
        for (const bool held : {true, false}) {
            SCOPED_TRACE(std::string(walMode ? "WAL" : "rollback") +
                         (held ? ", read held" : ", no read held"));
            Connection connection;
            ASSERT_EQ(OpenReadOnlyFile((walMode ? wal : file).string(), connection), kOk);
            RowIdSequence order;
            PrepareNumberOrder(connection, order, count, walMode);
            if (held) {
                connection.HoldRead();
            }
            for (const std::uint32_t sequence :
                 {6000u, 6001u, 6003u, 4500u, 7100u, 5000u, count - 600, 4200u}) {
                std::int64_t rowId = 0;
                ASSERT_EQ(order.RowIdAt(sequence, rowId), kOk) << sequence;
                EXPECT_EQ(rowId, expected[sequence - 1]) << sequence;
            }
            for (const std::uint32_t sequence : {5500u, 1u, count, 4097u}) {
                std::uint32_t found = 0;
                ASSERT_EQ(order.SequenceOf(expected[sequence - 1], found), kOk);
                EXPECT_EQ(found, sequence);
            }
            std::uint32_t none = 0;
            EXPECT_EQ(order.SequenceOf(10 * 1000 * 1000, none), kRecordNotFound);
            if (walMode) {
                EXPECT_EQ(order.PagesMemory(), 0u);
            } else {
                EXPECT_FALSE(order.KnownCount()) << "the rowids were listed";
                EXPECT_GT(order.PagesMemory(), 0u);
                EXPECT_LT(order.PagesMemory(), count * sizeof(std::int64_t) / 4);
            }
            if (held) {
                connection.ReleaseRead();
            }
        }
    }
}
