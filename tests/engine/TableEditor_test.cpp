/*
 * Covers changing records through a cursor: insert, modify and delete, each checked for its effect
 * on the count, the order, the current position and the bytes on disk. A cursor must be opened
 * with omReadWrite before it accepts a change, and a successful insert or modify leaves it on the
 * affected record. Refused changes must leave both position and file as they were. The later tests
 * widen the view to other cursors on the same file, which are expected to follow their records,
 * and to another program that writes or locks it.
 */
#include "engine/Cursor.h"

#include "KbFixture.h"

#include <sqlite3.h>

#include <sys/stat.h>

using namespace engine;
using testsupport::ReadFile;

namespace {

// Builds one value for each of the seven fields in table order. KbValues(35, "Inserted", "Print")
// gives Topic "Inserted", Q "Q Inserted" and A "A Inserted", so a test can recognise its record by
// any of them.
std::vector<FieldValue> KbValues(std::int64_t number, const std::string& topic,
                                 const std::string& category = "SQL")
{
    return {number, topic, "kw", category, "1.0", "Q " + topic, "A " + topic};
}

// Adds short helpers around the handle calls. Most of them ask the engine again at each call, so
// they show the cursor's state after a change and not a remembered one.
class RecordEditingTest : public enginetest::KbFolderTest
{
protected:
    // A failed open is recorded with its message but does not stop the test; the returned handle
    // is then whatever OpenTable left in the variable.
    CursorHandle Open(OpenMode mode, const char* index = "Number")
    {
        CursorHandle cursor = 0;
        const Status status = OpenTable(m_db, "qa.db", index, mode, cursor);
        EXPECT_EQ(status, kOk) << ErrorMessage(status);
        return cursor;
    }

    static std::uint32_t Count(CursorHandle cursor)
    {
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        return count;
    }

    // Returns 0 when the cursor stands on no record. Sequences start at 1, so 0 cannot be mistaken
    // for a position.
    static std::uint32_t Sequence(CursorHandle cursor)
    {
        RecordProperties properties;
        const Status status = GetRecord(cursor, kNoLock, nullptr, &properties);
        return status == kOk ? properties.SequenceNumber : 0;
    }

    // The current record's Number, re-read from the file; 0 off a record.
    std::int64_t CurrentNumber(CursorHandle cursor)
    {
        auto record = Buffer(cursor);
        if (GetRecord(cursor, kNoLock, record.data(), nullptr) != kOk) {
            return 0;
        }
        return std::get<std::int64_t>(Field(cursor, 1, record));
    }

    // Every Number from the first record on; leaves the cursor after the last one.
    std::vector<std::int64_t> Numbers(CursorHandle cursor)
    {
        std::vector<std::int64_t> numbers;
        auto record = Buffer(cursor);
        // Goes before the first record, not onto it; otherwise the first step of the loop would
        // skip record 1.
        SetToBegin(cursor);
        while (GetNextRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
            numbers.push_back(std::get<std::int64_t>(Field(cursor, 1, record)));
        }
        return numbers;
    }

    // Needs a cursor opened under the Number index, since the key is matched against the index's
    // first field. On success it also moves the cursor, and several tests call it for that effect.
    static bool FindNumber(CursorHandle cursor, std::int64_t number)
    {
        const FieldValue key = number;
        return SetToKey(cursor, ksEqual, 1, &key) == kOk;
    }

    std::filesystem::path File() const { return m_dir / "qa.db"; }
};

} // namespace

TEST_F(RecordEditingTest, ReadOnlyCursorsRefuseEveryChangeAndLeaveTheFileUnchanged)
{
    const std::string before = ReadFile(File());
    CursorHandle byDefault = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", byDefault), kOk);
    const CursorHandle readOnly = Open(omReadOnly);
    CursorHandle query = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA", query), kOk);
    // Three ways to get a read-only cursor: leaving out the mode, asking for it, and running a
    // query. All three must refuse in the same way.
    for (const CursorHandle cursor : {byDefault, readOnly, query}) {
        CursorProperties properties;
        ASSERT_EQ(GetCursorProperties(cursor, properties), kOk);
        EXPECT_TRUE(properties.ReadOnly);
        // Moves off the start, so that a refused change which resets the position would be noticed
        // below.
        ASSERT_EQ(SetToSequenceNumber(cursor, 2), kOk);
        EXPECT_EQ(InsertRecord(cursor, KbValues(70, "New")), kReadOnly);
        EXPECT_FALSE(ErrorMessage(kReadOnly).empty());
        EXPECT_EQ(ModifyRecord(cursor, KbValues(20, "Changed")), kReadOnly);
        EXPECT_EQ(DeleteRecord(cursor), kReadOnly);
        EXPECT_EQ(Count(cursor), 6u);
        EXPECT_EQ(Sequence(cursor), 2u);
    }
    // Opening for writing and reading writes nothing either.
    const CursorHandle writable = Open(omReadWrite);
    CursorProperties properties;
    ASSERT_EQ(GetCursorProperties(writable, properties), kOk);
    EXPECT_FALSE(properties.ReadOnly);
    EXPECT_EQ(Numbers(writable), (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60}));
    // CloseCursor needs a variable it can set to 0. The zeroed copy serves further down as an
    // invalid handle.
    CursorHandle closed = writable;
    CloseCursor(closed);

    CursorHandle cursor = 99;
    // 7 is no mode the engine accepts; the open must fail and clear the 99 in the handle.
    EXPECT_EQ(OpenTable(m_db, "qa.db", "Number", static_cast<OpenMode>(7), cursor), kInvalidParameter);
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(InsertRecord(closed, KbValues(70, "New")), kInvalidHandle);
    EXPECT_EQ(DeleteRecord(m_db), kInvalidHandle) << "a database handle is no cursor";
    // One comparison at the end covers the refused changes, the full read through the writable
    // cursor and the failed opens together.
    EXPECT_EQ(ReadFile(File()), before);
}

TEST_F(RecordEditingTest, InsertModifyAndDeleteKeepCountOrderAndIndexes)
{
    const CursorHandle cursor = Open(omReadWrite);
    // 35 sorts between 30 and 40 and so becomes record 4 of 7.
    ASSERT_EQ(InsertRecord(cursor, KbValues(35, "Inserted", "Print")), kOk);
    EXPECT_EQ(Count(cursor), 7u);
    EXPECT_EQ(Sequence(cursor), 4u) << "the new record is the current one";
    EXPECT_EQ(CurrentNumber(cursor), 35);
    auto record = Buffer(cursor);
    ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
    EXPECT_EQ(std::get<std::string>(Field(cursor, 7, record)), "A Inserted");

    std::vector<FieldValue> changed = KbValues(65, "Moved to the end", "Setup");
    // Index 2 is field 3, Keywords. A monostate stores a blank, which GetField reports through its
    // flag further down.
    changed[2] = std::monostate{};
    // Changes the key from 35 to 65, which moves the record from place 4 to place 7. The count
    // stays, since it is one record moved and not a new one.
    ASSERT_EQ(ModifyRecord(cursor, changed), kOk);
    EXPECT_EQ(Count(cursor), 7u);
    EXPECT_EQ(Sequence(cursor), 7u) << "the changed record is followed to its new place";
    ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
    FieldValue keywords;
    bool blank = false;
    ASSERT_EQ(GetField(cursor, 3, record.data(), keywords, blank), kOk);
    EXPECT_TRUE(blank);
    EXPECT_EQ(std::get<std::string>(Field(cursor, 2, record)), "Moved to the end");
    EXPECT_EQ(Numbers(cursor), (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60, 65}));
    EXPECT_FALSE(FindNumber(cursor, 35));
    // Listing the Numbers left the cursor behind the last record, so it has to be put back on 65
    // before the delete, which works on the current record.
    ASSERT_TRUE(FindNumber(cursor, 65));
    EXPECT_EQ(Sequence(cursor), 7u);

    ASSERT_EQ(DeleteRecord(cursor), kOk);
    EXPECT_EQ(Count(cursor), 6u);
    EXPECT_EQ(CurrentNumber(cursor), 60) << "deleting the last record leaves the cursor on the new last";
    EXPECT_FALSE(FindNumber(cursor, 65));

    // The changes are in the file, in both indexes, for a cursor opened afterwards.
    CursorHandle cursorCopy = cursor;
    CloseCursor(cursorCopy);
    const CursorHandle byNumber = Open(omReadOnly);
    EXPECT_EQ(Numbers(byNumber), (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60}));
    const CursorHandle byCategory = Open(omReadWrite, "Category");
    // Inserted through the Category order although its Number, 5, is the lowest: the Number index
    // has to be kept up to date as well.
    ASSERT_EQ(InsertRecord(byCategory, KbValues(5, "Another setup", "Setup")), kOk);
    EXPECT_EQ(Sequence(byCategory), 7u) << "Database, Print, three SQL, then the setups by rowid";
    const FieldValue setup = std::string("Setup");
    ASSERT_EQ(SetToKey(byCategory, ksEqual, 1, &setup), kOk);
    // Two records now have the category Setup. The key search stops at the first, the older record
    // 60, and not at the one just inserted.
    EXPECT_EQ(CurrentNumber(byCategory), 60);
    // This cursor was opened before the insert and must still show the new record, at the front of
    // its own order.
    EXPECT_EQ(Numbers(byNumber), (std::vector<std::int64_t>{5, 10, 20, 30, 40, 50, 60}));
}

TEST_F(RecordEditingTest, DeleteLeavesTheCursorOnTheFollowingRecord)
{
    struct Case
    {
        std::uint32_t Deleted;
        std::int64_t Following;
        std::uint32_t Sequence;
    };
    // Deleting from the middle keeps the sequence number, because the next record moves up: with
    // 30 gone, 40 becomes record 3. Deleting record 6 has no follower, so the cursor falls back to
    // 50 at sequence 5.
    const Case cases[] = {{1, 20, 1}, {3, 40, 3}, {5, 60, 5}, {6, 50, 5}};
    for (const Case& c : cases) {
        // Writes the file anew for each case, so the deletions do not add up. The cursor of the
        // round before is closed by then.
        testsupport::WriteKnowledgeBase(File(), enginetest::SampleRows());
        const CursorHandle cursor = Open(omReadWrite);
        ASSERT_EQ(SetToSequenceNumber(cursor, c.Deleted), kOk);
        ASSERT_EQ(DeleteRecord(cursor), kOk) << c.Deleted;
        EXPECT_EQ(CurrentNumber(cursor), c.Following) << c.Deleted;
        EXPECT_EQ(Sequence(cursor), c.Sequence) << c.Deleted;
        EXPECT_EQ(Count(cursor), 5u);
        CursorHandle closed = cursor;
        CloseCursor(closed);
    }

    testsupport::WriteKnowledgeBase(m_dir / "empty.db", {});
    CursorHandle empty = 0;
    ASSERT_EQ(OpenTable(m_db, "empty", "Number", omReadWrite, empty), kOk);
    // Delete and modify need a current record, which an empty table cannot give; the insert below
    // does not and becomes record 1.
    EXPECT_EQ(DeleteRecord(empty), kNoCurrentRecord);
    EXPECT_EQ(ModifyRecord(empty, KbValues(1, "One")), kNoCurrentRecord);
    ASSERT_EQ(InsertRecord(empty, KbValues(1, "One")), kOk);
    EXPECT_EQ(Sequence(empty), 1u);
    ASSERT_EQ(DeleteRecord(empty), kOk);
    EXPECT_EQ(Count(empty), 0u);
    // With its only record deleted the table is empty again, and the cursor must report that
    // instead of pointing at the removed record.
    EXPECT_EQ(GetRecord(empty, kNoLock, nullptr, nullptr), kBeginOfFile);
    EXPECT_EQ(GetNextRecord(empty, kNoLock, nullptr, nullptr), kEndOfFile);
}

TEST_F(RecordEditingTest, ARecordBufferNamesTheRecordWhereverTheCursorStands)
{
    const CursorHandle cursor = Open(omReadWrite);
    auto twenty = Buffer(cursor);
    ASSERT_EQ(SetToSequenceNumber(cursor, 2), kOk);
    ASSERT_EQ(GetRecord(cursor, kNoLock, twenty.data(), nullptr), kOk);
    ASSERT_EQ(SetToSequenceNumber(cursor, 5), kOk) << "as a grid reading other rows moves it";
    // Given a buffer, the change goes to the record the buffer was read from, Number 20, and not
    // to 50 where the cursor stands. The cursor then moves to the changed record.
    ASSERT_EQ(ModifyRecord(cursor, twenty.data(), KbValues(20, "Changed through its buffer")), kOk);
    EXPECT_EQ(Sequence(cursor), 2u);
    auto record = Buffer(cursor);
    ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
    EXPECT_EQ(std::get<std::string>(Field(cursor, 2, record)), "Changed through its buffer");
    // Moves away once more, so the delete also has to find its record through the buffer. That
    // buffer was read before the change and still has the old Topic, so it cannot be matched by
    // its full contents.
    ASSERT_TRUE(FindNumber(cursor, 50));
    ASSERT_EQ(DeleteRecord(cursor, twenty.data()), kOk);
    EXPECT_EQ(CurrentNumber(cursor), 30) << "the record that followed the deleted one";
    EXPECT_EQ(Numbers(cursor), (std::vector<std::int64_t>{10, 30, 40, 50, 60}));

    // The buffer outlives its record. Using it again must report that the record is gone and must
    // not touch the neighbour the cursor is on.
    EXPECT_EQ(DeleteRecord(cursor, twenty.data()), kRecordNotFound);
    EXPECT_EQ(ModifyRecord(cursor, twenty.data(), KbValues(20, "Gone")), kRecordNotFound);
    const CursorHandle other = Open(omReadOnly);
    auto foreign = Buffer(other);
    ASSERT_EQ(GetNextRecord(other, kNoLock, foreign.data(), nullptr), kOk);
    // The other cursor reads the same table, yet a buffer belongs to the cursor that filled it and
    // is refused here as a wrong argument.
    EXPECT_EQ(DeleteRecord(cursor, foreign.data()), kInvalidParameter);
    EXPECT_EQ(Count(cursor), 5u);
}

TEST_F(RecordEditingTest, RefusedValuesAndKeyViolationsChangeNothing)
{
    const CursorHandle cursor = Open(omReadWrite);
    ASSERT_EQ(SetToSequenceNumber(cursor, 3), kOk);
    const std::string before = ReadFile(File());
    // The letter takes two bytes in UTF-8, so this text has 80 characters but 160 bytes. It
    // separates a limit on characters from one on bytes.
    std::string eightyUmlauts;
    for (int i = 0; i < 80; ++i) {
        eightyUmlauts += "\xc3\xa4";
    }
    struct Case
    {
        const char* What;
        std::vector<FieldValue> Values;
        Status Expected;
        const char* InMessage;
    };
    // Takes a valid record and replaces one value. The index counts from 0, so 1 is Topic, which
    // is field number 2.
    auto with = [](std::size_t field, FieldValue value) {
        std::vector<FieldValue> values = KbValues(70, "New");
        values[field] = std::move(value);
        return values;
    };
    // Wrong lengths, types and ranges are expected to name the field or the limit in the message,
    // while the last two carry SQLite's own constraint text. A wrong number of values is a wrong
    // call and not a wrong value, hence the different status.
    const Case cases[] = {
        {"topic longer than 80", with(1, std::string(81, 'x')), kInvalidFieldValue, "Topic"},
        {"81 two-byte letters", with(1, eightyUmlauts + "\xc3\xa4"), kInvalidFieldValue, "80 Zeichen"},
        {"text for a number", with(0, std::string("70")), kInvalidFieldValue, "Number"},
        {"number for a text", with(3, std::int64_t(1)), kInvalidFieldValue, "Category"},
        {"number beyond 32 bits", with(0, std::int64_t(1) << 40), kInvalidFieldValue, "Number"},
        {"a field short", {std::int64_t(70), "t", "", "SQL", "1.0", "q"}, kInvalidParameter, "6 Werte"},
        {"blank key", with(0, std::monostate{}), kInvalidFieldValue, "NOT NULL"},
        {"duplicate key", with(0, std::int64_t(40)), kKeyViolation, "UNIQUE constraint failed"},
    };
    for (const Case& c : cases) {
        // Both ways of writing must refuse alike. For the duplicate key the modify tries to turn
        // record 3, Number 30, into 40, which record 4 already has.
        for (const bool insert : {true, false}) {
            const Status status = insert ? InsertRecord(cursor, c.Values) : ModifyRecord(cursor, c.Values);
            EXPECT_EQ(status, c.Expected) << c.What;
            EXPECT_NE(ErrorMessage(status).find(c.InMessage), std::string::npos)
                << c.What << ": " << ErrorMessage(status);
            EXPECT_EQ(Count(cursor), 6u) << c.What;
            EXPECT_EQ(Sequence(cursor), 3u) << c.What << ": a refused change keeps the position";
        }
    }
    EXPECT_EQ(ReadFile(File()), before);
    // The 80 letters rejected above with one more added are accepted here, at exactly the limit.
    ASSERT_EQ(InsertRecord(cursor, with(1, eightyUmlauts)), kOk) << "sizes count characters";
}

TEST_F(RecordEditingTest, AFileOrFolderThatCannotBeWrittenIsRefusedAtOpening)
{
    const std::string before = ReadFile(File());
    struct Case
    {
        const char* What;
        std::filesystem::path Path;
        mode_t Mode;
        mode_t Restore;
    };
    // The folder counts too, because SQLite creates its journal file next to the database and
    // cannot change the file without it.
    const Case cases[] = {
        {"read-only file", File(), 0444, 0644},
        {"read-only folder", m_dir.Path(), 0555, 0755},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(c.Path.c_str(), c.Mode), 0);
        CursorHandle cursor = 99;
        const Status status = OpenTable(m_db, "qa.db", "Number", omReadWrite, cursor);
        EXPECT_EQ(status, kReadOnly) << c.What;
        // The message must contain the path that is the obstacle, the file in one case and the
        // folder in the other.
        EXPECT_NE(ErrorMessage(status).find(c.Path.string()), std::string::npos) << ErrorMessage(status);
        EXPECT_EQ(cursor, 0u);
        // The same file must still open for reading while the permission is missing, so the
        // refusal depends on the mode asked for.
        ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", omReadOnly, cursor), kOk) << "reading still works";
        EXPECT_EQ(Count(cursor), 6u);
        CloseCursor(cursor);
        ::chmod(c.Path.c_str(), c.Restore);
        EXPECT_EQ(ReadFile(File()), before) << c.What;
    }
}

TEST_F(RecordEditingTest, OtherCursorsOnTheFileFindTheirRecordsAgain)
{
    const CursorHandle writer = Open(omReadWrite);
    const CursorHandle reader = Open(omReadOnly);
    const CursorHandle atEnd = Open(omReadOnly);
    CursorHandle category = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE Category = 'SQL'", category), kOk);
    CursorHandle sorted = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT Number, Topic FROM QA ORDER BY Topic", sorted), kOk);
    // A second database on the same folder, spelt differently, shares the file.
    DatabaseHandle otherDb = 0;
    ASSERT_EQ(OpenDirectoryDatabase((m_dir.Path().string() + "/.").c_str(), otherDb), kOk);
    CursorHandle elsewhere = 0;
    ASSERT_EQ(OpenTable(otherDb, "QA", "Number", elsewhere), kOk);

    // Both stand on Number 40 before the change, one in the writer's database and one in the
    // second database on that folder.
    ASSERT_EQ(SetToSequenceNumber(reader, 4), kOk);
    ASSERT_EQ(SetToSequenceNumber(elsewhere, 4), kOk);
    ASSERT_EQ(SetToEnd(atEnd), kOk);
    // Queries stepped part-way hold a read of the file, which must not block the change.
    ASSERT_EQ(GetNextRecord(category, kNoLock, nullptr, nullptr), kOk);
    ASSERT_EQ(GetNextRecord(sorted, kNoLock, nullptr, nullptr), kOk);
    ASSERT_EQ(GetNextRecord(sorted, kNoLock, nullptr, nullptr), kOk);

    // 15 becomes record 2 and pushes 40 from place 4 to 5. Its category is SQL by default, so the
    // filtered query has to grow from three records to four.
    ASSERT_EQ(InsertRecord(writer, KbValues(15, "Another SQL topic")), kOk) << ErrorMessage(kFileAccess);
    EXPECT_EQ(CurrentNumber(reader), 40);
    EXPECT_EQ(Sequence(reader), 5u) << "the same record, one further on";
    EXPECT_EQ(Count(reader), 7u);
    EXPECT_EQ(Sequence(elsewhere), 5u);
    EXPECT_EQ(GetNextRecord(atEnd, kNoLock, nullptr, nullptr), kEndOfFile) << "after the last stays after it";
    EXPECT_EQ(Count(category), 4u);
    EXPECT_EQ(Count(sorted), 7u);

    // The writer deletes the very record that the reader is standing on.
    ASSERT_TRUE(FindNumber(writer, 40));
    ASSERT_EQ(DeleteRecord(writer), kOk);
    EXPECT_EQ(Sequence(reader), 5u) << "its record gone, the reader stands on the one that followed";
    EXPECT_EQ(CurrentNumber(reader), 50);
    // The deleted record 40 was an SQL one as well, so the query's count goes back to three.
    EXPECT_EQ(Count(category), 3u);
    EXPECT_EQ(Numbers(elsewhere), (std::vector<std::int64_t>{10, 15, 20, 30, 50, 60}));
    CloseDatabase(otherDb);
}

TEST_F(RecordEditingTest, ChangesByAnotherProgramAreSeenOnRefreshAndABusyFileIsReported)
{
    const CursorHandle writer = Open(omReadWrite);
    // A key lookup reads the whole order into memory, so the cursor holds no read of the file
    // that would keep the other program from writing.
    ASSERT_TRUE(FindNumber(writer, 20));
    ASSERT_EQ(CurrentNumber(writer), 20);
    sqlite3* other = nullptr;
    // A separate connection made directly with SQLite stands in for the other program; the engine
    // is not told of what it writes.
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO QA (Number, Topic) VALUES (5, 'From outside')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // Number 5 sorts to the front, so after the refresh the cursor is still on 20 but its sequence
    // goes from 2 to 3.
    ASSERT_EQ(RefreshCursor(writer), kOk);
    EXPECT_EQ(Count(writer), 7u);
    EXPECT_EQ(CurrentNumber(writer), 20);
    EXPECT_EQ(Sequence(writer), 3u);

    // The other program keeps the file busy with a read of its own.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM QA", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = ReadFile(File());
    EXPECT_EQ(InsertRecord(writer, KbValues(70, "Blocked")), kFileAccess);
    EXPECT_EQ(ReadFile(File()), before);
    // The failed insert must be undone in the cursor too: no extra record in the count and the
    // same place as before.
    EXPECT_EQ(Count(writer), 7u);
    EXPECT_EQ(Sequence(writer), 3u);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The cursor is used again without being reopened, so a busy file must not leave it in a
    // failed state.
    ASSERT_EQ(InsertRecord(writer, KbValues(70, "No longer blocked")), kOk);
    EXPECT_EQ(Count(writer), 8u);
}
