/*
 * Opens the built qa.db through the engine and checks its field descriptors, its record order and
 * a filtered query against one another. One table cursor supplies the fields, the record count and
 * the buffer size for a full walk; a query cursor on the same database then supplies a second
 * count. The file's bytes are read before the first open and compared after the close, so a write
 * anywhere in between shows.
 */
#include "engine/Cursor.h"
#include "engine/Database.h"

#include "KbFixture.h"

using namespace engine;
using testsupport::TempDir;

// The qa.db the build wrote beside the program from data/*.kb.
TEST(SampleKb, OpensInNumberOrderWithItsSevenFieldsAndAnswersTheCategoryStatement)
{
    TempDir dir;
    enginetest::EngineSession session(dir / "engine.cfg");
    const std::string before = testsupport::ReadFile(VELLUMAR_PROGRAM_DIR "/qa.db");
    DatabaseHandle db = 0;
    ASSERT_EQ(OpenDirectoryDatabase(VELLUMAR_PROGRAM_DIR, db), kOk);
    CursorHandle table = 0;
    ASSERT_EQ(OpenTable(db, "qa.db", "Number", table), kOk);
    std::vector<FieldDescriptor> fields;
    ASSERT_EQ(GetFieldDescriptors(table, fields), kOk);
    std::vector<std::string> names;
    for (const auto& field : fields) {
        names.push_back(field.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Number", "Topic", "Keywords", "Category", "Ver", "Q", "A"}));
    EXPECT_EQ(fields[1].Units1, 80);
    EXPECT_EQ(fields[2].Units1, 125);
    EXPECT_EQ(fields[3].Units1, 15);
    EXPECT_EQ(fields[4].Units1, 5);
    EXPECT_EQ(fields[6].SubType, fldstMEMO);
    EXPECT_EQ(fields[6].Units1, 240);

    std::uint32_t count = 0;
    ASSERT_EQ(GetRecordCount(table, count), kOk);
    ASSERT_GT(count, 0u);
    CursorProperties properties;
    ASSERT_EQ(GetCursorProperties(table, properties), kOk);
    std::vector<std::uint8_t> record(properties.RecordSize);
    // Strictly rising Numbers also rule out duplicates; the lowest possible value lets the first
    // record pass.
    std::int64_t previous = INT64_MIN;
    std::uint32_t seen = 0;
    while (GetNextRecord(table, kNoLock, record.data(), nullptr) == kOk) {
        FieldValue number;
        bool blank = true;
        // Fields count from 1 here but from 0 in the descriptor vector, so field 1 is fields[0],
        // Number.
        ASSERT_EQ(GetField(table, 1, record.data(), number, blank), kOk);
        EXPECT_GT(std::get<std::int64_t>(number), previous);
        previous = std::get<std::int64_t>(number);
        ++seen;
    }
    EXPECT_EQ(seen, count);

    CursorHandle query = 0;
    ASSERT_EQ(OpenQuery(db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", query), kOk);
    std::uint32_t sqlCount = 0;
    ASSERT_EQ(GetRecordCount(query, sqlCount), kOk);
    EXPECT_GT(sqlCount, 0u);
    // Fewer than all records proves that the condition was applied, not ignored.
    EXPECT_LT(sqlCount, count);
    CloseDatabase(db);
    EXPECT_EQ(testsupport::ReadFile(VELLUMAR_PROGRAM_DIR "/qa.db"), before) << "reading never writes";
}
