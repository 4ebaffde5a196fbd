/*
 * Drives the reading side of the engine through its handle calls: a database handle opens a table
 * under an index, and the cursor handle that comes back is moved by steps, sequence numbers or
 * keys. A move only sets the position; GetRecord or a step then fills a raw record buffer, from
 * which single fields are decoded. Failures come back as a Status, and the tests also check what a
 * failure leaves behind: the cursor's position, the zeroed handle and the bytes of the file. The
 * last test compares two ways of jumping far through a large table and expects the same rows from
 * both.
 */
#include "engine/Configuration.h"
#include "engine/Cursor.h"
#include "engine/Database.h"

#include "KbFixture.h"
#include "SmallPageFile.h"

#include <sqlite3.h>

#include <cstring>

using namespace engine;
using enginetest::SampleRows;
using testsupport::WriteKnowledgeBase;
using TableTest = enginetest::KbFolderTest;

// The sample rows carry the Numbers 10 to 60 in steps of ten, so under the Number index the record
// at sequence n has Number n * 10. Later tests rely on this to tell a position from a value.
TEST_F(TableTest, OpensWithSevenTypedFieldsInNumberOrder)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    std::vector<FieldDescriptor> fields;
    ASSERT_EQ(GetFieldDescriptors(cursor, fields), kOk);
    struct Expected
    {
        const char* Name;
        std::uint16_t Type;
        std::uint16_t SubType;
        std::uint16_t Size;
    };
    // Sizes as the cursor reports them in Units1: 0 for the integer, the declared width for the
    // texts and 240 for both memos.
    const Expected expected[] = {
        {"Number", fldINT32, fldstNONE, 0},       {"Topic", fldZSTRING, fldstNONE, 80},
        {"Keywords", fldZSTRING, fldstNONE, 125}, {"Category", fldZSTRING, fldstNONE, 15},
        {"Ver", fldZSTRING, fldstNONE, 5},        {"Q", fldBLOB, fldstMEMO, 240},
        {"A", fldBLOB, fldstMEMO, 240},
    };
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].Name, expected[i].Name);
        // Field numbers start at 1, so Number is field 1 and A is field 7, which are the numbers
        // the Field and GetField calls use.
        EXPECT_EQ(fields[i].FieldNumber, i + 1);
        EXPECT_EQ(fields[i].FieldType, expected[i].Type) << expected[i].Name;
        EXPECT_EQ(fields[i].SubType, expected[i].SubType) << expected[i].Name;
        EXPECT_EQ(fields[i].Units1, expected[i].Size) << expected[i].Name;
    }
    CursorProperties properties;
    ASSERT_EQ(GetCursorProperties(cursor, properties), kOk);
    EXPECT_EQ(properties.TableType, "PARADOX");
    EXPECT_EQ(properties.TableName, "qa.db");
    EXPECT_EQ(properties.Numbering, rnSequence);
    EXPECT_EQ(properties.KeyFieldCount, 1);
    EXPECT_TRUE(properties.ReadOnly);
    std::vector<std::uint16_t> keys;
    ASSERT_EQ(GetKeyFieldNumbers(cursor, keys), kOk);
    EXPECT_EQ(keys, std::vector<std::uint16_t>{1});

    std::uint32_t count = 0;
    ASSERT_EQ(GetRecordCount(cursor, count), kOk);
    EXPECT_EQ(count, 6u);
    auto record = Buffer(cursor);
    std::vector<std::int64_t> numbers;
    RecordProperties rp;
    // A newly opened cursor stands before the first record, so the first step already delivers
    // record 1 and the loop needs no separate first read.
    while (GetNextRecord(cursor, kNoLock, record.data(), &rp) == kOk) {
        numbers.push_back(std::get<std::int64_t>(Field(cursor, 1, record)));
        // Compared after the push, so the first record must report 1 and the sixth 6.
        EXPECT_EQ(rp.SequenceNumber, numbers.size());
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{10, 20, 30, 40, 50, 60}));
    // The step that ended the loop left the cursor behind the last record, where there is no
    // current record to read.
    EXPECT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kEndOfFile);
    EXPECT_EQ(CloseCursor(cursor), kOk);
    // Closing takes the handle by reference and sets it to 0, so a second use of the same variable
    // is refused instead of reaching another cursor.
    EXPECT_EQ(cursor, 0u);
}

TEST_F(TableTest, FindsTablesByNameInAnyCase)
{
    // The extension may be left out as well: QA and qa must find qa.db just as the full names do.
    for (const char* name : {"qa.db", "QA.DB", "QA", "qa", "Qa.Db"}) {
        CursorHandle cursor = 0;
        EXPECT_EQ(OpenTable(m_db, name, "Number", cursor), kOk) << name;
        CloseCursor(cursor);
    }
}

TEST_F(TableTest, RandomAccessCurrentRecordAndMemoOnDemand)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    auto record = Buffer(cursor);
    // The order mixes jumps back and forward, so a cursor that could only walk ahead would fail.
    // Sequence 4 must give Number 40, then sequence 1 gives 10.
    for (const std::uint32_t sequence : {4u, 1u, 6u, 2u}) {
        ASSERT_EQ(SetToSequenceNumber(cursor, sequence), kOk);
        RecordProperties rp;
        ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), &rp), kOk);
        EXPECT_EQ(rp.SequenceNumber, sequence);
        EXPECT_EQ(std::get<std::int64_t>(Field(cursor, 1, record)), std::int64_t(sequence) * 10);
    }
    ASSERT_EQ(SetToSequenceNumber(cursor, 4), kOk);
    RecordProperties current;
    // A null buffer asks for the position alone; no record is copied out.
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &current), kOk);
    EXPECT_EQ(current.SequenceNumber, 4u);
    EXPECT_GT(current.PhysicalRecordNumber, 0u);
    ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
    // Field 7 is the memo A, decoded from the same record buffer as the short text in field 2.
    // Both values contain an apostrophe, which has to come through unchanged.
    EXPECT_EQ(std::get<std::string>(Field(cursor, 7, record)), "O'Brien wrote it.");
    EXPECT_EQ(std::get<std::string>(Field(cursor, 2, record)), "It's a quote");

    // Valid positions are 1 to 6 here. Zero lies before the first record and 7 behind the last,
    // and the two sides have their own status.
    EXPECT_EQ(SetToSequenceNumber(cursor, 0), kBeginOfFile);
    EXPECT_EQ(SetToSequenceNumber(cursor, 7), kEndOfFile);
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &current), kOk);
    EXPECT_EQ(current.SequenceNumber, 4u) << "a refused move keeps the position";
    // Stepping back from the kept position 4 gives 3, which shows that the refused moves did not
    // shift the starting point of later steps either.
    ASSERT_EQ(GetPriorRecord(cursor, kNoLock, record.data(), &current), kOk);
    EXPECT_EQ(current.SequenceNumber, 3u);

    FieldValue value;
    bool blank = false;
    EXPECT_EQ(GetField(cursor, 8, record.data(), value, blank), kFieldNotFound);
    EXPECT_EQ(GetField(cursor, 1, nullptr, value, blank), kInvalidParameter);
    // Right in size but never filled by a read. GetField must recognise that the bytes are not a
    // record of this cursor, since the size alone would not tell.
    std::vector<std::uint8_t> foreign(record.size());
    EXPECT_EQ(GetField(cursor, 1, foreign.data(), value, blank), kInvalidParameter);
    EXPECT_EQ(GetRecord(cursor, kWriteLock, record.data(), nullptr), kNotSupported);
    CloseCursor(cursor);
}

// A key search moves the cursor like any other move, so its result is checked by asking for the
// sequence number afterwards.
TEST_F(TableTest, KeyLookupOnTheIndexFields)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    const FieldValue forty = std::int64_t(40);
    ASSERT_EQ(SetToKey(cursor, ksEqual, 1, &forty), kOk);
    RecordProperties rp;
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 4u);
    const FieldValue missing = std::int64_t(45);
    // An exact search for 45 finds nothing and must leave the cursor on 40, at sequence 4, where
    // the earlier search put it.
    EXPECT_EQ(SetToKey(cursor, ksEqual, 1, &missing), kRecordNotFound);
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 4u);
    // With ksGreaterEqual the same 45 lands on the next higher key, 50, at sequence 5.
    ASSERT_EQ(SetToKey(cursor, ksGreaterEqual, 1, &missing), kOk);
    ASSERT_EQ(GetRecord(cursor, kNoLock, nullptr, &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 5u);
    // The index has one field, so a key of two fields is refused before the second value is
    // needed; the array behind the pointer holds one.
    EXPECT_EQ(SetToKey(cursor, ksEqual, 2, &forty), kInvalidParameter);
    CloseCursor(cursor);

    ASSERT_EQ(OpenTable(m_db, "qa.db", "Category", cursor), kOk);
    const FieldValue sql = std::string("SQL");
    // Several records share the category SQL. The search must stop on the first of them, sequence
    // 3, so that stepping on from there meets the rest.
    ASSERT_EQ(SetToKey(cursor, ksEqual, 1, &sql), kOk);
    auto record = Buffer(cursor);
    ASSERT_EQ(GetRecord(cursor, kNoLock, record.data(), &rp), kOk);
    EXPECT_EQ(std::get<std::string>(Field(cursor, 4, record)), "SQL");
    EXPECT_EQ(rp.SequenceNumber, 3u) << "Database and Print sort first";
    CloseCursor(cursor);
}

TEST_F(TableTest, EmptyTableOpensWithNoRecords)
{
    WriteKnowledgeBase(m_dir / "empty.db", {});
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "EMPTY", "Number", cursor), kOk);
    // Starts at 99 so that a call which succeeds without writing the count would show up.
    std::uint32_t count = 99;
    ASSERT_EQ(GetRecordCount(cursor, count), kOk);
    EXPECT_EQ(count, 0u);
    // The step forward fails at the end and the step back then fails at the beginning: with no
    // records the two ends meet, and neither step may find a current record.
    EXPECT_EQ(GetNextRecord(cursor, kNoLock, nullptr, nullptr), kEndOfFile);
    EXPECT_EQ(GetPriorRecord(cursor, kNoLock, nullptr, nullptr), kBeginOfFile);
    CloseCursor(cursor);
}

TEST_F(TableTest, BadFilesGiveAClearStatus)
{
    // A table whose columns are not the knowledge base's.
    {
        // A well-formed table with a single Title column. It is recognised as a table, so the
        // failure comes later, when no index called Number is found.
        TableWriter writer;
        TableSchema schema;
        schema.Columns = {{"Title", fldZSTRING, fldstNONE, 20, 0}};
        ASSERT_EQ(writer.Create((m_dir / "other.db").string(), schema), kOk);
        ASSERT_EQ(writer.Finish(), kOk);
    }
    m_dir.Write("text.db", "Number;Topic\n1;Not a database\n");
    // Six bytes are less than the 16-byte header string of an SQLite file, so the check must cope
    // with a file that ends inside it.
    m_dir.Write("tiny.db", "SQLite");
    // Half of a good file keeps its header and still looks like a table; the missing pages have to
    // be noticed and reported as corruption, not as a foreign file.
    WriteKnowledgeBase(m_dir / "cut.db", SampleRows());
    std::filesystem::resize_file(m_dir / "cut.db", std::filesystem::file_size(m_dir / "cut.db") / 2);
    {
        sqlite3* db = nullptr;
        // A real SQLite database made without the engine's writer. Its header is valid, so
        // kNotATable here shows that the engine looks at the contents as well.
        ASSERT_EQ(sqlite3_open((m_dir / "wrongname.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE QA (Number LONGINT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::filesystem::rename(m_dir / "wrongname.db", m_dir / "renamed.db");
    }
    struct Case
    {
        const char* Table;
        const char* Index;
        Status Expected;
    };
    const Case cases[] = {
        {"missing.db", "Number", kTableNotFound}, {"other.db", "Number", kIndexNotFound},
        {"text.db", "Number", kNotATable},        {"tiny.db", nullptr, kNotATable},
        {"cut.db", "Number", kTableCorrupt},      {"renamed.db", nullptr, kNotATable},
        {"../qa.db", nullptr, kTableNotFound},    {"", nullptr, kTableNotFound},
    };
    for (const Case& c : cases) {
        // Names that lead to no regular file, such as missing.db or the empty name, get an empty
        // text, which skips the comparison at the end of the loop.
        const auto before =
            std::filesystem::is_regular_file(m_dir / c.Table) ? testsupport::ReadFile(m_dir / c.Table) : "";
        // A value other than 0, to prove that a failed open clears the handle and does not leave
        // the caller's old one standing.
        CursorHandle cursor = 123;
        const Status status = OpenTable(m_db, c.Table, c.Index, cursor);
        EXPECT_EQ(status, c.Expected) << c.Table << ": " << ErrorMessage(status);
        EXPECT_EQ(cursor, 0u);
        EXPECT_FALSE(ErrorMessage(status).empty());
        if (!before.empty()) {
            EXPECT_EQ(testsupport::ReadFile(m_dir / c.Table), before) << c.Table << " was changed";
        }
    }
}

TEST_F(TableTest, StaleAndForeignHandlesAnswerAStatus)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    // The copy is needed because CloseCursor zeroes the variable; this keeps the former number to
    // try it again.
    const CursorHandle stale = cursor;
    CloseCursor(cursor);
    std::uint32_t count = 0;
    EXPECT_EQ(GetRecordCount(stale, count), kInvalidHandle);
    EXPECT_EQ(GetRecordCount(m_db, count), kInvalidHandle) << "a database handle is no cursor";
    EXPECT_EQ(CloseCursor(cursor), kInvalidHandle);
    CursorHandle other = 0;
    EXPECT_EQ(OpenTable(stale, "qa.db", "Number", other), kInvalidHandle);

    ASSERT_EQ(OpenTable(m_db, "qa.db", "Number", cursor), kOk);
    // Closed through a copy, so m_db still holds the old number until it is cleared at the end of
    // the test.
    DatabaseHandle db = m_db;
    ASSERT_EQ(CloseDatabase(db), kOk);
    EXPECT_EQ(GetRecordCount(cursor, count), kInvalidHandle) << "closing the database closes its cursors";
    m_db = 0;
}

TEST_F(TableTest, OpensDatabasesByAlias)
{
    char path[kNodePathSize];
    ASSERT_EQ(ComposeNodePath(0, "DATABASES", "Vellumar", "DB INFO", path), kOk);
    struct Param
    {
        const char* Name;
        std::string Value;
    };
    // Writes the parameters as one node. Every value gets a slot of 128 bytes in the record, so
    // TYPE starts at offset 0 and PATH at 128, and a value must be shorter than 128 characters to
    // leave room for its terminator.
    auto write = [&](const std::vector<Param>& params) {
        FieldDescriptor descriptors[kMaxNodeParameters]{};
        char record[kNodeRecordSize]{};
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::strcpy(descriptors[i].Name, params[i].Name);
            descriptors[i].Offset = std::uint16_t(i * 128);
            descriptors[i].Length = 128;
            std::strcpy(record + i * 128, params[i].Value.c_str());
        }
        ASSERT_EQ(WriteNode(0, path, std::uint16_t(params.size()), descriptors, record), kOk);
    };
    DatabaseHandle db = 0;
    // Comes before the first write, while the configuration has no such alias.
    EXPECT_EQ(OpenDatabase("Vellumar", db), kAliasNotFound);
    write({{"TYPE", "STANDARD"}, {"PATH", m_dir.Path().string() + "/"}});
    // Found in lower case although the node was written as Vellumar; the trailing slash in PATH
    // must not matter either.
    ASSERT_EQ(OpenDatabase("vellumar", db), kOk);
    std::string driver;
    EXPECT_EQ(GetDatabaseDriverType(db, driver), kOk);
    EXPECT_EQ(driver, "STANDARD");
    // Asks by the alias name, without a database handle, and must agree with the answer for the
    // open database.
    EXPECT_EQ(GetAliasDriverType("Vellumar", driver), kOk);
    EXPECT_EQ(driver, "STANDARD");
    CursorHandle cursor = 0;
    EXPECT_EQ(OpenTable(db, "qa.db", "Number", cursor), kOk);
    CloseDatabase(db);
    // Writes to the same node path again, so the next open must see the new type and not the one
    // it used before.
    write({{"TYPE", "ORACLE"}, {"PATH", m_dir.Path().string()}});
    EXPECT_EQ(OpenDatabase("Vellumar", db), kUnknownDriver);
    write({{"TYPE", "STANDARD"}, {"PATH", (m_dir / "nowhere").string()}});
    EXPECT_EQ(OpenDatabase("Vellumar", db), kDirectoryNotFound);
}

namespace {

// One order to read the big file in. Name becomes part of the test's name, while Order is handed
// to OpenTable, which is why LongTopics can stand for the Topic index.
struct FarJumpCase
{
    const char* Name;
    const char* Order; // the index's field
    std::size_t TopicLength;
};

class FarJumpTest : public ::testing::TestWithParam<FarJumpCase>
{
};

} // namespace

// A grid's reads after far jumps, in a file whose far jumps count on the index's pages and in
// the same file in WAL mode, whose jumps SQLite makes on its own: the same records, those that
// SQLite's own walk of the order gives, and a key search stands on the same position.
TEST_P(FarJumpTest, GridReadsShowTheSameRecordsOnBothPaths)
{
    const FarJumpCase& order = GetParam();
    testsupport::TempDir dir;
    testsupport::EngineOnOwnConfig engine(dir / "engine.cfg");
    const auto file = dir / "pages" / "qa.db";
    // 10007 is prime, so the 9000 Numbers are distinct, and they are scattered: row 1 gets 38 but
    // row 271 gets 21. Rowid order and Number order therefore differ. The DELETE leaves gaps in
    // the rowids and at least 7889 rows, enough for the highest fixed position, 7777.
    enginetest::WriteSmallPageKb(
        file,
        enginetest::SmallRows(
            9000, [](std::uint32_t row) { return (row * 37) % 10007 + 1; }, order.TopicLength),
        512, "DELETE FROM QA WHERE Number % 9 = 0");
    const auto wal = dir / "wal" / "qa.db";
    std::filesystem::create_directories(wal.parent_path());
    // Copied once the rows are complete, and only the copy is converted, so both files hold the
    // same records under the same rowids.
    std::filesystem::copy_file(file, wal);
    enginetest::ConvertToWal(wal);
    const std::vector<std::int64_t> rowIds = enginetest::RowIdsInOrder(file, order.Order);
    const auto count = std::uint32_t(rowIds.size());

    // Opens the folder's table, reads up to 30 records after every jump and returns Number and
    // Topic in reading order, so that the two files can be compared as plain lists.
    const auto read = [&](const std::filesystem::path& folder) {
        std::vector<std::pair<std::int64_t, FieldValue>> rows;
        DatabaseHandle db = 0;
        EXPECT_EQ(OpenDirectoryDatabase(folder.c_str(), db), kOk);
        CursorHandle cursor = 0;
        EXPECT_EQ(OpenTable(db, "qa.db", order.Order, cursor), kOk);
        CursorProperties properties;
        GetCursorProperties(cursor, properties);
        std::vector<std::uint8_t> record(properties.RecordSize);
        for (const std::uint32_t jump : {7000u, 4200u, count - 10, 5000u, 6400u, 4100u, count / 2 + 2500}) {
            HoldRead(cursor);
            EXPECT_EQ(SetToSequenceNumber(cursor, jump), kOk) << jump;
            Status status = GetRecord(cursor, kNoLock, record.data(), nullptr);
            for (int shown = 0; shown < 30 && status == kOk; ++shown) {
                FieldValue number;
                FieldValue topic;
                bool blank = true;
                GetField(cursor, 1, record.data(), number, blank);
                GetField(cursor, 2, record.data(), topic, blank);
                RecordProperties where;
                // Asks for the position without a buffer, so the record just decoded stays as it
                // is.
                GetRecord(cursor, kNoLock, nullptr, &where);
                // The list counts from 0 and sequences from 1: after the jump to 7000 the first
                // record shown must have the rowid at index 6999.
                EXPECT_EQ(std::int64_t(where.PhysicalRecordNumber), rowIds[jump + shown - 1])
                    << jump << "+" << shown;
                rows.emplace_back(std::get<std::int64_t>(number), topic);
                status = GetNextRecord(cursor, kNoLock, record.data(), nullptr);
            }
            ReleaseRead(cursor);
        }
        // Number is unique, so a key leads back to exactly one position. In the other orders equal
        // keys may repeat, and a search would stop on the first of them.
        if (std::string(order.Order) == "Number") {
            for (const std::uint32_t position : {7777u, 4500u, 1u, count}) {
                HoldRead(cursor);
                RecordProperties where;
                EXPECT_EQ(SetToSequenceNumber(cursor, position), kOk);
                EXPECT_EQ(GetRecord(cursor, kNoLock, record.data(), nullptr), kOk);
                FieldValue number;
                bool blank = true;
                GetField(cursor, 1, record.data(), number, blank);
                ReleaseRead(cursor);
                CloseCursor(cursor);
                // A fresh cursor has no memory of the jump, so the position it reports after the
                // key search is worked out from the key alone.
                EXPECT_EQ(OpenTable(db, "qa.db", order.Order, cursor), kOk);
                EXPECT_EQ(SetToKey(cursor, ksEqual, 1, &number), kOk);
                EXPECT_EQ(GetRecord(cursor, kNoLock, nullptr, &where), kOk);
                EXPECT_EQ(where.SequenceNumber, position);
            }
        }
        CloseCursor(cursor);
        CloseDatabase(db);
        return rows;
    };
    const auto onPages = read(file.parent_path());
    EXPECT_EQ(onPages.size(), 6u * 30 + 11) << "30 records a jump, 11 from the last but 10";
    EXPECT_EQ(onPages, read(wal.parent_path()));
}

// The generator uses Name because a test name may hold only letters, digits and underscores and
// must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Orders, FarJumpTest,
                         ::testing::Values(FarJumpCase{"Number", "Number", 0},
                                           FarJumpCase{"LongTopics", "Topic", 300},
                                           FarJumpCase{"Category", "Category", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });
