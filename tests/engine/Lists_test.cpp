/*
 * Opens the engine's table, index and field lists over the sample folder and compares what they
 * give with fixed values. Each list is a cursor like that of a table, so Rows reads it through the
 * ordinary record and field calls and hands back plain values. The checks pick these by row and
 * column position, so a change in a list's column order shows up here.
 */
#include "engine/Lists.h"
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/DayNumbers.h"

#include "KbFixture.h"

#include <ctime>

using namespace engine;

namespace {

class ListsTest : public enginetest::KbFolderTest
{
protected:
    void SetUp() override
    {
        KbFolderTest::SetUp();
        m_dir.Write("notes.txt", "not a table");
    }

    // Every record of a list cursor, each as its field values.
    std::vector<std::vector<FieldValue>> Rows(CursorHandle cursor)
    {
        CursorProperties properties;
        EXPECT_EQ(GetCursorProperties(cursor, properties), kOk);
        std::vector<std::uint8_t> record(properties.RecordSize);
        std::vector<std::vector<FieldValue>> rows;
        EXPECT_EQ(SetToBegin(cursor), kOk);
        while (GetNextRecord(cursor, kNoLock, record.data(), nullptr) == kOk) {
            std::vector<FieldValue> row;
            // Fields are numbered from 1 but land in the row from 0, so rows[0][6] in the tests is
            // field 7.
            for (std::uint16_t i = 1; i <= properties.FieldCount; ++i) {
                FieldValue value;
                bool blank = true;
                EXPECT_EQ(GetField(cursor, i, record.data(), value, blank), kOk);
                row.push_back(value);
            }
            rows.push_back(row);
        }
        // Closing here means that a cursor can be passed to Rows once; the tests then reuse the
        // variable for the next list.
        CloseCursor(cursor);
        return rows;
    }
};

} // namespace

TEST_F(ListsTest, TableListGivesFileDateAndSize)
{
    CursorHandle cursor = 0;
    // The pattern is in capitals and the file name is not, so the two have to match regardless of
    // case.
    ASSERT_EQ(OpenTableList(m_db, 0, 0, "QA.DB", cursor), kOk);
    const auto rows = Rows(cursor);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows[0][0]), "qa.db");
    EXPECT_EQ(std::get<std::int64_t>(rows[0][6]), std::int64_t(std::filesystem::file_size(m_dir / "qa.db")));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double today = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // A day of tolerance leaves room for a time of day in the value, so that today plus 0.75 still
    // passes, and for midnight falling between writing and checking.
    EXPECT_NEAR(std::get<double>(rows[0][4]), today, 1.0);

    ASSERT_EQ(OpenTableList(m_db, 0, 0, "*", cursor), kOk);
    EXPECT_EQ(Rows(cursor).size(), 1u) << "only table files are listed";
    ASSERT_EQ(OpenTableList(m_db, 0, 0, "nothing.db", cursor), kOk);
    EXPECT_TRUE(Rows(cursor).empty());
}

TEST_F(ListsTest, IndexListNamesPrimaryAndSecondaryIndexes)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenIndexList(m_db, "qa.db", nullptr, cursor), kOk);
    const auto rows = Rows(cursor);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<std::string>(rows[0][0]), "Number");
    // Columns 4 and 5 are 1 for the primary index on Number and 0 for the secondary one on
    // Category.
    EXPECT_EQ(std::get<std::int64_t>(rows[0][4]), 1);
    EXPECT_EQ(std::get<std::int64_t>(rows[0][5]), 1);
    EXPECT_EQ(std::get<std::string>(rows[1][0]), "Category");
    EXPECT_EQ(std::get<std::int64_t>(rows[1][4]), 0);
    EXPECT_EQ(std::get<std::int64_t>(rows[1][5]), 0);
    EXPECT_EQ(OpenIndexList(m_db, "missing.db", nullptr, cursor), kTableNotFound);
}

TEST_F(ListsTest, FieldListGivesNamesTypeCodesAndSizes)
{
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenFieldList(m_db, "qa.db", nullptr, 0, cursor), kOk);
    const auto rows = Rows(cursor);
    ASSERT_EQ(rows.size(), 7u);
    struct Expected
    {
        const char* Name;
        std::int64_t Type;
        std::int64_t SubType;
        std::int64_t Size;
    };
    const Expected expected[] = {{"Number", 6, 0, 0},    {"Topic", 1, 0, 80}, {"Keywords", 1, 0, 125},
                                 {"Category", 1, 0, 15}, {"Ver", 1, 0, 5},    {"Q", 3, 22, 240},
                                 {"A", 3, 22, 240}};
    // The loop runs over rows but also indexes expected; the size check above keeps both at seven
    // entries.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::get<std::string>(rows[i][1]), expected[i].Name);
        EXPECT_EQ(std::get<std::int64_t>(rows[i][2]), expected[i].Type) << expected[i].Name;
        EXPECT_EQ(std::get<std::int64_t>(rows[i][3]), expected[i].SubType) << expected[i].Name;
        EXPECT_EQ(std::get<std::int64_t>(rows[i][4]), expected[i].Size) << expected[i].Name;
    }
}
