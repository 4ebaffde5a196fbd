#include "engine/Cursor.h"

#include "KbFixture.h"
#include "support/OutsideProcess.h"

#include <sqlite3.h>

using namespace engine;

namespace {

// Sample rows: three of category SQL.
class SharedTableFileTest : public enginetest::KbFolderTest
{
protected:
    std::uint32_t Count(CursorHandle cursor)
    {
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        return count;
    }

    // Another program starts a write and lets its changed pages reach the file before it
    // commits, as soon as no reader keeps it from doing so.
    static void StartUncommittedInsert(testsupport::OutsideProcess& writer)
    {
        ASSERT_EQ(writer.Run("PRAGMA busy_timeout = 1500"), SQLITE_OK);
        ASSERT_EQ(writer.Run("BEGIN IMMEDIATE"), SQLITE_OK);
        ASSERT_EQ(
            writer.Run("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                       "INSERT INTO QA SELECT i, 'uncommitted', 'kw', 'SQL', '1.0', 'Q', "
                       "printf('%.500c', 'x') FROM n"),
            SQLITE_OK);
        writer.Send("!flush");
    }
};

} // namespace

// A table cursor holds its read of the file while a category query opens on the same file,
// and another program waits to spill an uncommitted insert into it. Checking the file must
// not cost the process its lock, or the query would read rows that are never committed.
TEST_F(SharedTableFileTest, OpeningAQueryWhileReadingNeverShowsAnotherProgramsUncommittedRows)
{
    CursorHandle table = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", table), kOk);
    ASSERT_EQ(HoldRead(table), kOk);
    ASSERT_EQ(SetToSequenceNumber(table, 1), kOk);
    auto record = Buffer(table);
    ASSERT_EQ(GetRecord(table, kNoLock, record.data(), nullptr), kOk);

    testsupport::OutsideProcess writer(m_dir / "qa.db");
    StartUncommittedInsert(writer);
    CursorHandle first = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'Print'", first), kOk);
    // Whether it got its lock or gave up waiting, the writer is done flushing now; the next
    // category reads pages that nobody has read before.
    EXPECT_EQ(writer.Answer(), SQLITE_BUSY);
    CursorHandle category = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", category), kOk);
    EXPECT_EQ(Count(category), 3u);
    EXPECT_EQ(Count(first), 1u);

    ASSERT_EQ(ReleaseRead(table), kOk);
    EXPECT_EQ(writer.Run("ROLLBACK"), SQLITE_OK);
    CloseCursor(category);
    CloseCursor(first);
    CloseCursor(table);
}
