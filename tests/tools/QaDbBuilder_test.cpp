/*
 * Checks the building of the knowledge-base table from both ends. The first test opens the
 * finished qa.db through the engine, walks all its records and runs a query; the second runs
 * BuildQaDb on small sources in a temporary directory. BuildQaDb answers with a string, empty on
 * success and a description of the problem otherwise. Both tests compare whole file contents to
 * show that a table is left alone by reading and by a failed build.
 */
#include "QaDbBuilder.h"

#include "engine/Cursor.h"
#include "engine/Database.h"
#include "engine/FieldTypes.h"

#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::FileCount;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

const char* const kGoodKb =
    "Number: 1\nTopic: One\nKeywords: k\nCategory: SQL\nVer: 1.0\nQ:\nq\nA:\na\n---\n";

} // namespace

// The qa.db the build wrote beside the program from data/*.kb.
TEST(SampleKb, OpensInNumberOrderWithItsSevenFieldsAndAnswersTheCategoryStatement)
{
    TempDir dir;
    testsupport::EngineOnOwnConfig session(dir / "engine.cfg");
    // Taken before the engine opens the file, so the comparison at the end covers opening, walking
    // and querying.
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
    // The strict comparison in the loop rejects a repeated Number as well as a falling one.
    std::int64_t previous = INT64_MIN;
    std::uint32_t seen = 0;
    // Any status but kOk ends the loop, so a read that fails halfway looks like the end; comparing
    // seen with count tells them apart.
    while (GetNextRecord(table, kNoLock, record.data(), nullptr) == kOk) {
        FieldValue number;
        bool blank = true;
        // Fields are numbered from 1 here, while the descriptor vector above is indexed from 0.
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
    // Fewer rows than the whole table shows that the WHERE clause really filtered.
    EXPECT_LT(sqlCount, count);
    CloseDatabase(db);
    EXPECT_EQ(testsupport::ReadFile(VELLUMAR_PROGRAM_DIR "/qa.db"), before) << "reading never writes";
}

TEST(QaDbBuilder, BuildsFromTheSourceAndKeepsTheOldFileWhenTheSourceIsBad)
{
    TempDir dir;
    dir.Write("data/one.kb", kGoodKb);
    const auto output = dir / "bin" / "qa.db";
    std::filesystem::create_directories(output.parent_path());
    ASSERT_EQ(qadb::BuildQaDb(dir / "data", output), "");
    const std::string built = ReadFile(output);
    ASSERT_FALSE(built.empty());

    // Valid by itself; it clashes only with the Number 1 already in one.kb.
    dir.Write("data/two.kb",
              "Number: 1\nTopic: Same number\nKeywords: k\nCategory: SQL\nVer: 1.0\nQ:\nq\nA:\na\n---\n");
    const std::string problem = qadb::BuildQaDb(dir / "data", output);
    EXPECT_NE(problem, "");
    EXPECT_NE(problem.find("two.kb"), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(output), built);
    // A count of one means the failed build left no partial file beside the old one.
    EXPECT_EQ(FileCount(output.parent_path()), 1u);

    EXPECT_NE(qadb::BuildQaDb(dir / "nowhere", output), "");
    EXPECT_EQ(ReadFile(output), built);
}
