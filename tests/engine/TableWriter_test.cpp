/*
 * Takes TableWriter through Create, Append and Finish, and through a write that is given up. Rows
 * that break the schema are refused at Append while the writer stays usable, and the finished file
 * is opened through the engine to count what arrived. Until Finish the rows go to a second file,
 * so dropping the writer leaves the target untouched.
 */
#include "engine/KnowledgeBaseSchema.h"

#include "KbFixture.h"

using namespace engine;
using testsupport::FileCount;
using testsupport::ReadFile;
using testsupport::TempDir;

TEST(TableWriter, RefusesValuesThatDoNotFitAndKeepsGoing)
{
    TempDir dir;
    TableWriter writer;
    ASSERT_EQ(writer.Create((dir / "qa.db").string(), KnowledgeBaseSchema()), kOk);
    // Each row breaks one rule. Several carry Number 1, which is accepted further down, so a
    // refused row must not leave its key behind.
    const std::vector<std::vector<FieldValue>> refused{
        {std::int64_t(1), std::string(81, 'x'), "", "SQL", "1.0", "q", "a"}, // topic longer than 80
        {std::int64_t(1LL << 40), "t", "", "SQL", "1.0", "q", "a"},          // not a 32-bit integer
        {std::string("1"), "t", "", "SQL", "1.0", "q", "a"},                 // text for a number
        {std::int64_t(1), "t", "", "SQL", "1.0", "q"},                       // a field short
        {std::monostate{}, "t", "", "SQL", "1.0", "q", "a"},                 // a blank key
    };
    for (const auto& values : refused) {
        EXPECT_NE(writer.Append(values), kOk);
    }
    // Sizes count characters, not bytes: eighty two-byte letters fit, eighty-one do not.
    std::string umlauts;
    // Gives 80 characters in 160 bytes. A limit counted in bytes would refuse the row that has to
    // be accepted.
    for (int i = 0; i < 80; ++i) {
        umlauts += "\xc3\xa4";
    }
    EXPECT_EQ(writer.Append({std::int64_t(1), umlauts + "\xc3\xa4", "", "SQL", "1.0", "q", "a"}),
              kInvalidParameter);
    ASSERT_EQ(writer.Append({std::int64_t(1), umlauts, "", "SQL", "1.0", "q", "a"}), kOk);
    EXPECT_EQ(writer.Append({std::int64_t(1), "again", "", "SQL", "1.0", "q", "a"}), kInvalidParameter)
        << "a duplicate number";
    ASSERT_EQ(writer.Finish(), kOk);

    DatabaseHandle db = 0;
    testsupport::EngineOnOwnConfig session(dir / "engine.cfg");
    ASSERT_EQ(OpenDirectoryDatabase(dir.Path().c_str(), db), kOk);
    CursorHandle cursor = 0;
    ASSERT_EQ(OpenTable(db, "qa.db", "Number", cursor), kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(GetRecordCount(cursor, count), kOk);
    EXPECT_EQ(count, 1u);
    CloseDatabase(db);
}

TEST(TableWriter, AnUnfinishedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    TempDir dir;
    testsupport::WriteKnowledgeBase(dir / "qa.db", enginetest::SampleRows());
    const std::string before = ReadFile(dir / "qa.db");
    {
        // The inner scope destroys the writer without Finish, and the checks after it see what
        // that leaves in the folder.
        TableWriter writer;
        ASSERT_EQ(writer.Create((dir / "qa.db").string(), KnowledgeBaseSchema()), kOk);
        ASSERT_EQ(writer.Append({std::int64_t(1), "t", "", "SQL", "1.0", "q", "a"}), kOk);
        EXPECT_EQ(FileCount(dir.Path()), 2u) << "the new table is written beside the old one";
    }
    EXPECT_EQ(ReadFile(dir / "qa.db"), before);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}
