#include "engine/Cursor.h"

#include "KbFixture.h"

#include <sqlite3.h>

using namespace engine;

namespace {

// Sample rows in Number order: 10, 20, 30, 40, 50, 60.
class ReadHoldTest : public enginetest::KbFolderTest
{
protected:
    CursorHandle OpenTableCursor(OpenMode mode)
    {
        CursorHandle cursor = 0;
        const Status status = OpenTable(m_db, "qa.db", "Number", mode, cursor);
        EXPECT_EQ(status, kOk) << ErrorMessage(status);
        return cursor;
    }

    CursorHandle OpenCategoryQuery()
    {
        CursorHandle cursor = 0;
        const Status status = OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", cursor);
        EXPECT_EQ(status, kOk) << ErrorMessage(status);
        return cursor;
    }

    // The topic of the record the cursor stands on; empty when it cannot be read.
    std::string CurrentTopic(CursorHandle cursor)
    {
        auto record = Buffer(cursor);
        if (GetRecord(cursor, kNoLock, record.data(), nullptr) != kOk) {
            return {};
        }
        const FieldValue topic = Field(cursor, 2, record);
        return std::holds_alternative<std::string>(topic) ? std::get<std::string>(topic) : std::string();
    }

    std::string TopicAt(CursorHandle cursor, std::uint32_t sequence)
    {
        return SetToSequenceNumber(cursor, sequence) == kOk ? CurrentTopic(cursor) : std::string();
    }

    // A change of record 20's topic through `writer`, found by its key.
    static Status RenameTwenty(CursorHandle writer, const std::string& topic)
    {
        const FieldValue key = std::int64_t(20);
        if (const Status status = SetToKey(writer, ksEqual, 1, &key); status != kOk) {
            return status;
        }
        return ModifyRecord(writer, {std::int64_t(20), topic, "kw", "SQL", "1.0", "Q", "A"});
    }

    // Found by its key, the cursor keeps no walk of its order open that would hold a read of
    // its own.
    std::string TopicOf(CursorHandle cursor, std::int64_t number)
    {
        const FieldValue key = number;
        return SetToKey(cursor, ksEqual, 1, &key) == kOk ? CurrentTopic(cursor) : std::string();
    }

    // A write by another program, which must wait for any read held on the file.
    int WriteFromOutside()
    {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open((m_dir / "qa.db").c_str(), &other), SQLITE_OK);
        const int rc = sqlite3_exec(other, "UPDATE QA SET Topic = 'outside' WHERE Number = 60", nullptr,
                                    nullptr, nullptr);
        sqlite3_close(other);
        return rc;
    }
};

} // namespace

// The read held by a table or a query cursor gives way to every write of this engine, and the
// held cursor's next read shows the change at once.
TEST_F(ReadHoldTest, AHeldReadNeverBlocksThisProcessesWritesNorHidesThem)
{
    struct Case
    {
        const char* Name;
        bool Query;
        std::uint32_t SequenceOfTwenty;
    };
    for (const Case& c : {Case{"table", false, 2}, Case{"query", true, 1}}) {
        SCOPED_TRACE(c.Name);
        CursorHandle reader = c.Query ? OpenCategoryQuery() : OpenTableCursor(omReadOnly);
        CursorHandle writer = OpenTableCursor(omReadWrite);
        ASSERT_EQ(HoldRead(reader), kOk);
        const std::string renamed = std::string("renamed by ") + c.Name;
        EXPECT_NE(TopicAt(reader, c.SequenceOfTwenty), renamed);
        EXPECT_EQ(RenameTwenty(writer, renamed), kOk);
        EXPECT_EQ(TopicAt(reader, c.SequenceOfTwenty), renamed);
        EXPECT_EQ(ReleaseRead(reader), kOk);
        EXPECT_EQ(TopicAt(reader, c.SequenceOfTwenty), renamed);
        CloseCursor(writer);
        CloseCursor(reader);
    }
}

// A writable cursor changes its file while it holds a read of its own, as a grid that reads
// rows through the table it edits does.
TEST_F(ReadHoldTest, TheHoldingCursorWritesThroughItsOwnRead)
{
    CursorHandle cursor = OpenTableCursor(omReadWrite);
    ASSERT_EQ(HoldRead(cursor), kOk);
    ASSERT_EQ(HoldRead(cursor), kOk); // nested, as a burst inside a burst
    EXPECT_EQ(TopicAt(cursor, 3), "Printing a form");
    EXPECT_EQ(RenameTwenty(cursor, "own change"), kOk);
    EXPECT_EQ(InsertRecord(cursor, {std::int64_t(15), "inserted", "kw", "SQL", "1.0", "Q", "A"}), kOk);
    EXPECT_EQ(TopicAt(cursor, 2), "inserted");
    EXPECT_EQ(TopicAt(cursor, 3), "own change");
    EXPECT_EQ(ReleaseRead(cursor), kOk);
    EXPECT_EQ(ReleaseRead(cursor), kOk);
    EXPECT_EQ(ReleaseRead(cursor), kOk); // one release too many is harmless
    std::uint32_t count = 0;
    EXPECT_EQ(GetRecordCount(cursor, count), kOk);
    EXPECT_EQ(count, 7u);
    CloseCursor(cursor);
}

// Other programs wait while the read is held and write as soon as it is released; a cursor
// that ends while it holds a read leaves the file free as well.
TEST_F(ReadHoldTest, OtherProgramsWriteOnceTheReadIsReleased)
{
    CursorHandle cursor = OpenTableCursor(omReadOnly);
    ASSERT_EQ(HoldRead(cursor), kOk);
    EXPECT_EQ(TopicOf(cursor, 10), "Opening a table");
    EXPECT_EQ(WriteFromOutside(), SQLITE_BUSY);
    EXPECT_EQ(ReleaseRead(cursor), kOk);
    EXPECT_EQ(WriteFromOutside(), SQLITE_OK);
    EXPECT_EQ(TopicOf(cursor, 60), "outside");

    ASSERT_EQ(HoldRead(cursor), kOk);
    EXPECT_EQ(TopicOf(cursor, 10), "Opening a table");
    const CursorHandle closed = cursor;
    CloseCursor(cursor);
    EXPECT_EQ(WriteFromOutside(), SQLITE_OK);
    EXPECT_EQ(HoldRead(closed), kInvalidHandle);
}
