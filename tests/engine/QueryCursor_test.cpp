#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/DayNumbers.h"

#include "KbFixture.h"

#include <sqlite3.h>

using namespace engine;
using testsupport::ReadFile;

namespace {

using Numbers = std::vector<std::int64_t>;

class QueryTest : public enginetest::KbFolderTest
{
protected:
    // The "Number" values of a statement's rows, read in order, and its record count.
    std::vector<std::int64_t> RowNumbers(const std::string& sql, std::uint32_t* count = nullptr)
    {
        CursorHandle cursor = 0;
        const Status status = OpenQuery(m_db, sql.c_str(), cursor);
        EXPECT_EQ(status, kOk) << sql << "\n" << ErrorMessage(status);
        CursorProperties properties;
        GetCursorProperties(cursor, properties);
        std::vector<std::uint8_t> record(properties.RecordSize);
        std::vector<std::int64_t> numbers;
        while (GetNextRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
            FieldValue value;
            bool blank = true;
            EXPECT_EQ(GetField(cursor, 1, record.data(), value, blank), kOk);
            numbers.push_back(blank ? -1 : std::get<std::int64_t>(value));
        }
        if (count) {
            EXPECT_EQ(GetRecordCount(cursor, *count), kOk);
        }
        CloseCursor(cursor);
        return numbers;
    }
};

} // namespace

TEST_F(QueryTest, CategoryAndLocateStatementsReturnTheRightRows)
{
    struct Case
    {
        const char* Sql;
        Numbers Expected;
    };
    const Case cases[] = {
        {"SELECT * FROM QA WHERE CATEGORY = 'SQL'", {20, 40, 50}},
        {"select * from qa where category = 'sql'", {}},
        {"SELECT * FROM QA WHERE CATEGORY = 'DDE / OLE'", {}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" = 'SQL joins'", {20}},
        {"SELECT * FROM \"QA.DB\" t WHERE t.\"Topic\" = 'It''s a quote'", {40}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 'SQL%'", {20, 50}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 's%'", {20, 50, 60}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE 'Setup_program'", {60}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" LIKE '%a_le'", {10}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Number\" = 30", {30}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Number\" >= 20 AND t.\"Number\" <= 40", {20, 30, 40}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Number\" >= 40 AND t.\"Number\" <= 20", {}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Topic\" >= 'P' AND t.\"Topic\" <= 'T'", {30, 20, 60}},
        {"SELECT * FROM \"qa.db\" t WHERE t.\"Number\" = 2.0E1", {20}},
        {"SELECT * FROM QA ORDER BY Number DESC;", {60, 50, 40, 30, 20, 10}},
        {"SELECT * FROM QA WHERE Number < 30; -- the first two", {10, 20}},
        {"SELECT QA.Number FROM QA WHERE QA.Topic = 'SQL joins' -- trailing comment", {20}},
    };
    for (const Case& c : cases) {
        std::uint32_t count = 999;
        const Numbers numbers = RowNumbers(c.Sql, &count);
        std::vector<std::int64_t> sorted = numbers;
        if (std::string(c.Sql).find("Topic\" >=") != std::string::npos) {
            // No ORDER BY: compare as sets.
            std::sort(sorted.begin(), sorted.end());
            std::vector<std::int64_t> expected = c.Expected;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(sorted, expected) << c.Sql;
        } else {
            EXPECT_EQ(numbers, c.Expected) << c.Sql;
        }
        EXPECT_EQ(count, c.Expected.size()) << c.Sql;
    }
}

TEST_F(QueryTest, ResultFieldsCarryTheSourceTypesAndMemosOnDemand)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", cursor), kOk);
    std::vector<FieldDescriptor> fields;
    ASSERT_EQ(GetFieldDescriptors(cursor, fields), kOk);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_STREQ(fields[1].Name, "Topic");
    EXPECT_EQ(fields[1].FieldType, fldZSTRING);
    EXPECT_EQ(fields[1].Units1, 80);
    EXPECT_EQ(fields[0].FieldType, fldINT32);
    EXPECT_EQ(fields[6].FieldType, fldBLOB);
    EXPECT_EQ(fields[6].SubType, fldstMEMO);
    CursorProperties properties;
    ASSERT_EQ(GetCursorProperties(cursor, properties), kOk);
    EXPECT_EQ(properties.Kind, ckQuery);
    EXPECT_EQ(properties.Numbering, rnSequence);
    EXPECT_EQ(properties.TableType, "PARADOX");

    std::vector<std::uint8_t> first(properties.RecordSize);
    std::vector<std::uint8_t> third(properties.RecordSize);
    ASSERT_EQ(SetToSequenceNumber(cursor, 3), kOk);
    RecordProperties rp;
    ASSERT_EQ(GetRecord(cursor, kNoLock, third.data(), &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 3u);
    ASSERT_EQ(SetToSequenceNumber(cursor, 1), kOk);
    ASSERT_EQ(GetRecord(cursor, kNoLock, first.data(), &rp), kOk);
    EXPECT_EQ(rp.SequenceNumber, 1u);
    // Memos of rows the statement has moved past are still read for exactly their row.
    FieldValue value;
    bool blank = true;
    ASSERT_EQ(GetField(cursor, 7, third.data(), value, blank), kOk);
    EXPECT_EQ(std::get<std::string>(value), "lower case topic");
    ASSERT_EQ(GetField(cursor, 7, first.data(), value, blank), kOk);
    EXPECT_EQ(std::get<std::string>(value), "A join combines tables.");
    CloseCursor(cursor);
}

TEST_F(QueryTest, StatementsThatWouldChangeAFileAreRefusedAndTheFileStaysTheSame)
{
    const std::string before = ReadFile(m_dir / "qa.db");
    struct Case
    {
        const char* Sql;
        Status Expected;
    };
    const Case cases[] = {
        {"DELETE FROM QA", kSqlNotReadOnly},
        {"UPDATE \"qa.db\" SET Topic = 'x'", kSqlNotReadOnly},
        {"INSERT INTO QA (Number) VALUES (99)", kSqlNotReadOnly},
        {"DROP TABLE QA", kSqlNotReadOnly},
        {"CREATE TABLE X (a)", kSqlNotReadOnly},
        {"ATTACH DATABASE 'evil.db' AS e", kSqlNotReadOnly},
        {"PRAGMA writable_schema = 1", kSqlNotReadOnly},
        {"BEGIN", kSqlNotReadOnly},
        {"VACUUM", kSqlNotReadOnly},
        {"SELECT * FROM QA; DELETE FROM QA", kSqlMultipleStatements},
        {"SELECT * FROM QA WHERE Number = ?", kSqlUnboundParameters},
        {"SELECT * FROM QA WHERE Number = $FF", kSqlUnboundParameters},
        {"SELEKT * FROM QA", kSqlError},
        {"SELECT * FROM Nowhere", kSqlError},
        {"SELECT Missing FROM QA", kSqlError},
        {"", kSqlError},
    };
    for (const Case& c : cases) {
        CursorHandle cursor = 0;
        const Status status = OpenQuery(m_db, c.Sql, cursor);
        EXPECT_EQ(status, c.Expected) << c.Sql << "\n" << ErrorMessage(status);
        EXPECT_EQ(cursor, 0u);
    }
    EXPECT_EQ(ReadFile(m_dir / "qa.db"), before);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "evil.db"));
    CursorHandle cursor = 0;
    const Status status = OpenQuery(m_db, "SELECT Missing FROM QA", cursor);
    EXPECT_NE(ErrorMessage(status).find("no such column: Missing"), std::string::npos)
        << ErrorMessage(status);
    EXPECT_EQ(ErrorMessage(status).rfind(StatusText(kSqlError), 0), 0u) << "the engine's text comes first";
}

TEST_F(QueryTest, DateFieldsCompareWithDaySerialNumbers)
{
    EXPECT_EQ(DayNumber(1, 1, 1), 1);
    EXPECT_EQ(DayNumber(1899, 12, 30), 693594);
    int y = 0, m = 0, d = 0;
    DateOfDayNumber(DayNumber(2026, 12, 22), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2026, 12, 22}));

    TableWriter writer;
    TableSchema schema;
    schema.Columns = {{"Id", fldINT32, fldstNONE, 0, 0},
                      {"Day", fldDATE, fldstNONE, 0, 0},
                      {"Stamp", fldTIMESTAMP, fldstNONE, 0, 0},
                      {"Done", fldBOOL, fldstNONE, 0, 0},
                      {"Price", fldFLOAT, fldstMONEY, 0, 0}};
    schema.Indexes = {{"", {"Id"}, true, true}};
    ASSERT_EQ(writer.Create((m_dir / "events.db").string(), schema), kOk);
    const double day = DayNumber(2024, 2, 29);
    ASSERT_EQ(writer.Append({std::int64_t(1), day, day + 0.5, std::int64_t(1), 9.99}), kOk);
    ASSERT_EQ(writer.Append({std::int64_t(2), day + 1, day + 1.25, std::int64_t(0), 1.5}), kOk);
    ASSERT_EQ(writer.Finish(), kOk);

    const std::string stamp = std::to_string(day + 1.25);
    EXPECT_EQ(RowNumbers("SELECT * FROM \"events.db\" t WHERE t.\"Day\" = " + std::to_string(day)),
              Numbers{1});
    EXPECT_EQ(RowNumbers("SELECT * FROM \"events.db\" t WHERE t.\"Stamp\" >= " + std::to_string(day) +
                         " AND t.\"Stamp\" <= " + stamp),
              (Numbers{1, 2}));
    EXPECT_EQ(RowNumbers("SELECT * FROM events WHERE Done = 1"), Numbers{1});

    CursorHandle cursor = 0;
    ASSERT_EQ(OpenQuery(m_db, "SELECT Price, Day FROM EVENTS", cursor), kOk);
    std::vector<FieldDescriptor> fields;
    ASSERT_EQ(GetFieldDescriptors(cursor, fields), kOk);
    EXPECT_EQ(fields[0].FieldType, fldFLOAT);
    EXPECT_EQ(fields[0].SubType, fldstMONEY);
    EXPECT_EQ(fields[1].FieldType, fldDATE);
    CloseCursor(cursor);
}
