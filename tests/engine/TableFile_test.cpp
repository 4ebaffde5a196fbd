#include "engine/Cursor.h"

#include "KbFixture.h"
#include "support/OutsideProcess.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <set>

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

namespace {

class ReadOnlyOpenTest : public SharedTableFileTest
{
protected:
    // The folder's file names, and a digest of qa.db's bytes.
    std::pair<std::set<std::string>, std::size_t> Folder() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
            names.insert(entry.path().filename().string());
        }
        return {names, std::hash<std::string>{}(testsupport::ReadFile(m_dir / "qa.db"))};
    }

    void SwitchToWal()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / "qa.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Reads what the window reads: the table in key order, a category, their counts.
    void ReadBoth(std::uint32_t tableCount, std::uint32_t categoryCount)
    {
        CursorHandle table = 0;
        ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", table), kOk) << ErrorMessage(kFileAccess);
        EXPECT_EQ(Count(table), tableCount);
        EXPECT_EQ(SetToSequenceNumber(table, 2), kOk);
        auto record = Buffer(table);
        EXPECT_EQ(GetRecord(table, kNoLock, record.data(), nullptr), kOk);
        EXPECT_EQ(std::get<std::string>(Field(table, 7, record)), "A join combines tables.");
        CursorHandle category = 0;
        ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", category), kOk);
        EXPECT_EQ(Count(category), categoryCount);
        CloseCursor(category);
        CloseCursor(table);
    }
};

} // namespace

// A knowledge base in WAL mode that no program has open is read without a -wal or -shm file
// appearing beside it, and without a byte of it changing.
TEST_F(ReadOnlyOpenTest, AWalFileIsReadWithoutCreatingAnythingBesideIt)
{
    SwitchToWal();
    const auto before = Folder();
    ASSERT_EQ(before.first.count("qa.db-wal"), 0u);
    ReadBoth(6, 3);
    EXPECT_EQ(Folder(), before);
}

// While another program writes the WAL file, its commits are read from the log it keeps.
TEST_F(ReadOnlyOpenTest, AWalFileThatAnotherProgramWritesShowsItsCommits)
{
    SwitchToWal();
    testsupport::OutsideProcess writer(m_dir / "qa.db");
    ASSERT_EQ(writer.Run("INSERT INTO QA VALUES (70, 'new', 'kw', 'SQL', '1.0', 'Q', 'A')"), SQLITE_OK);
    ASSERT_TRUE(std::filesystem::exists(m_dir / "qa.db-wal"));
    ReadBoth(7, 4);
}

// A file left half-written by a program that ended in the middle of a change needs a program
// that may write it to put it right; reading it says so, and the file and its journal stay as
// they are.
TEST_F(ReadOnlyOpenTest, AFileWithAnInterruptedChangeSaysItNeedsRecovery)
{
    {
        testsupport::OutsideProcess writer(m_dir / "qa.db");
        ASSERT_EQ(writer.Run("BEGIN IMMEDIATE"), SQLITE_OK);
        ASSERT_EQ(writer.Run("UPDATE QA SET A = printf('%.3000c', 'x')"), SQLITE_OK);
        ASSERT_EQ(writer.Run("!flush"), SQLITE_OK);
        writer.Kill();
    }
    ASSERT_TRUE(std::filesystem::exists(m_dir / "qa.db-journal"));
    const auto before = Folder();
    CursorHandle table = 0;
    const Status status = OpenTable(m_db, "qa.db", "Number", table);
    EXPECT_EQ(status, kFileAccess);
    EXPECT_NE(ErrorMessage(status).find("wiederhergestellt"), std::string::npos) << ErrorMessage(status);
    EXPECT_EQ(ErrorMessage(status).find("schreibgeschützt"), std::string::npos) << ErrorMessage(status);
    EXPECT_EQ(Folder(), before);
}

// A read waits a moment for another program's commit instead of failing at once.
TEST_F(ReadOnlyOpenTest, AReadWaitsForAnotherProgramsCommit)
{
    testsupport::OutsideProcess writer(m_dir / "qa.db");
    ASSERT_EQ(writer.Run("BEGIN EXCLUSIVE"), SQLITE_OK);
    ASSERT_EQ(writer.Run("UPDATE QA SET Topic = 'committed' WHERE Number = 10"), SQLITE_OK);
    writer.Send("!sleep 300");
    writer.Send("COMMIT");
    ReadBoth(6, 3);
    EXPECT_EQ(writer.Answer(), SQLITE_OK);
    EXPECT_EQ(writer.Answer(), SQLITE_OK);
}
