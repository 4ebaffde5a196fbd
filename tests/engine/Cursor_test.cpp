#include "engine/Cursor.h"

#include "KbFixture.h"
#include "support/OutsideProcess.h"

#include <sqlite3.h>

using namespace engine;

namespace {

// Sample rows in Number order: 10, 20, 30, 40, 50, 60; 20, 40 and 50 of category SQL.
class OutsideProgramTest : public enginetest::KbFolderTest
{
protected:
    void SetUp() override
    {
        KbFolderTest::SetUp();
        ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", m_table), kOk);
        ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", m_query), kOk);
    }
    void TearDown() override
    {
        CloseCursor(m_query);
        CloseCursor(m_table);
        KbFolderTest::TearDown();
    }

    std::uint32_t Count(CursorHandle cursor)
    {
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        return count;
    }

    // The topic and sequence number of the record the cursor stands on.
    std::pair<std::string, std::uint32_t> Current(CursorHandle cursor)
    {
        auto record = Buffer(cursor);
        RecordProperties properties;
        if (GetRecord(cursor, kNoLock, record.data(), &properties) != kOk) {
            return {};
        }
        const FieldValue topic = Field(cursor, 2, record);
        return {std::holds_alternative<std::string>(topic) ? std::get<std::string>(topic) : std::string(),
                properties.SequenceNumber};
    }

    // Both cursors read the way a window does, moving about and walking their orders.
    void ReadAbout()
    {
        ASSERT_EQ(SetToSequenceNumber(m_table, 1), kOk);
        ASSERT_EQ(GetNextRecord(m_table, kNoLock, nullptr, nullptr), kOk);
        EXPECT_EQ(Current(m_table), std::make_pair(std::string("SQL joins"), 2u));
        EXPECT_EQ(Count(m_query), 3u);
        ASSERT_EQ(SetToBegin(m_query), kOk);
        ASSERT_EQ(GetNextRecord(m_query, kNoLock, nullptr, nullptr), kOk);
        EXPECT_EQ(Current(m_query).second, 1u);
    }

    CursorHandle m_table{0};
    CursorHandle m_query{0};
    testsupport::OutsideProcess m_writer{m_dir / "qa.db"};
};

} // namespace

// Between its reads a cursor holds no lock, so another program commits at once, without
// waiting for a busy timeout.
TEST_F(OutsideProgramTest, AnIdleCursorLetsAnotherProgramCommitAtOnce)
{
    ReadAbout();
    EXPECT_EQ(m_writer.Run("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_EQ(m_writer.Run("UPDATE QA SET Topic = 'outside' WHERE Number = 60"), SQLITE_OK);
    EXPECT_EQ(m_writer.Run("COMMIT"), SQLITE_OK);
    ReadAbout();
    EXPECT_EQ(m_writer.Run("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_EQ(m_writer.Run("UPDATE QA SET Topic = 'outside again' WHERE Number = 60"), SQLITE_OK);
    EXPECT_EQ(m_writer.Run("COMMIT"), SQLITE_OK);
}

// Another program's change shows at the cursors' next read: the table cursor stays on its
// record wherever it now is, the query counts and lists its rows afresh.
TEST_F(OutsideProgramTest, AnotherProgramsChangeShowsAtTheNextRead)
{
    ReadAbout();
    ASSERT_EQ(m_writer.Run("DELETE FROM QA WHERE Number = 10"), SQLITE_OK);
    ASSERT_EQ(m_writer.Run("UPDATE QA SET Category = 'SQL', Topic = 'moved' WHERE Number = 30"), SQLITE_OK);
    EXPECT_EQ(Current(m_table), std::make_pair(std::string("SQL joins"), 1u));
    EXPECT_EQ(Count(m_table), 5u);
    EXPECT_EQ(Count(m_query), 4u);
    // In the order of the file, where the moved record comes first.
    ASSERT_EQ(SetToSequenceNumber(m_query, 1), kOk);
    EXPECT_EQ(Current(m_query), std::make_pair(std::string("moved"), 1u));

    // A record that has gone is not found; the cursor stands on the one now at its place.
    ASSERT_EQ(m_writer.Run("DELETE FROM QA WHERE Number = 20"), SQLITE_OK);
    EXPECT_EQ(Current(m_table), std::make_pair(std::string("moved"), 1u));
    ASSERT_EQ(m_writer.Run("DELETE FROM QA WHERE Number > 30"), SQLITE_OK);
    EXPECT_EQ(SetToSequenceNumber(m_query, 2), kEndOfFile);
    EXPECT_EQ(Count(m_query), 1u);
    EXPECT_EQ(Current(m_table), std::make_pair(std::string("moved"), 1u));
    EXPECT_EQ(GetNextRecord(m_table, kNoLock, nullptr, nullptr), kEndOfFile);
}

// A read held across a burst is still a read of one state of the file; the change shows once
// the burst is over.
TEST_F(OutsideProgramTest, AHeldReadSeesOneStateOfTheFile)
{
    ReadAbout();
    ASSERT_EQ(HoldRead(m_table), kOk);
    EXPECT_EQ(Current(m_table).first, "SQL joins");
    ASSERT_EQ(m_writer.Run("PRAGMA busy_timeout = 100"), SQLITE_OK);
    EXPECT_EQ(m_writer.Run("UPDATE QA SET Topic = 'outside' WHERE Number = 20"), SQLITE_BUSY);
    EXPECT_EQ(Current(m_table).first, "SQL joins");
    ASSERT_EQ(ReleaseRead(m_table), kOk);
    EXPECT_EQ(m_writer.Run("UPDATE QA SET Topic = 'outside' WHERE Number = 20"), SQLITE_OK);
    EXPECT_EQ(Current(m_table).first, "outside");
}
