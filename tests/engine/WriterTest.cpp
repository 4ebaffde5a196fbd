/*
 * Covers the writing of a qa.db at two levels. TableWriter is fed rows directly, to see which it
 * refuses and what an abandoned write leaves behind. BuildQaDb is given a folder of .kb text files
 * and must either produce the output or return a problem and leave the earlier output byte for
 * byte as it was.
 */
#include "QaDbBuilder.h"

#include "KbFixture.h"

using namespace engine;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// Counts the direct entries of the folder, subfolders included, because the empty braces stand for
// the end iterator. A folder that does not exist makes the iterator throw.
std::size_t FileCount(const std::filesystem::path& folder)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A single record with Number 1, which the builder test repeats in a second file to provoke a
// clash.
const char* const kGoodKb =
    "Number: 1\nTopic: One\nKeywords: k\nCategory: SQL\nVer: 1.0\nQ:\nq\nA:\na\n---\n";

} // namespace

TEST(TableWriter, RefusesValuesThatDoNotFitAndKeepsGoing)
{
    TempDir dir;
    TableWriter writer;
    ASSERT_EQ(writer.Create((dir / "qa.db").string(), KnowledgeBaseSchema()), kOk);
    // The shift needs 1LL, since a 32-bit int cannot be shifted by 40. The result, 1099511627776,
    // is far above the largest 32-bit value, 2147483647.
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
    for (int i = 0; i < 80; ++i) {
        umlauts += "\xc3\xa4";
    }
    EXPECT_EQ(writer.Append({std::int64_t(1), umlauts + "\xc3\xa4", "", "SQL", "1.0", "q", "a"}),
              kInvalidParameter);
    // Number 1 is still free here although refused rows used it. Once this row is in, the same
    // Number is a duplicate, and the count of 1 at the end confirms that nothing else was stored.
    ASSERT_EQ(writer.Append({std::int64_t(1), umlauts, "", "SQL", "1.0", "q", "a"}), kOk);
    EXPECT_EQ(writer.Append({std::int64_t(1), "again", "", "SQL", "1.0", "q", "a"}), kInvalidParameter)
        << "a duplicate number";
    ASSERT_EQ(writer.Finish(), kOk);

    DatabaseHandle db = 0;
    enginetest::EngineSession session(dir / "engine.cfg");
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
    enginetest::WriteKb(dir / "qa.db", enginetest::SampleRows());
    const std::string before = ReadFile(dir / "qa.db");
    {
        TableWriter writer;
        ASSERT_EQ(writer.Create((dir / "qa.db").string(), KnowledgeBaseSchema()), kOk);
        ASSERT_EQ(writer.Append({std::int64_t(1), "t", "", "SQL", "1.0", "q", "a"}), kOk);
        EXPECT_EQ(FileCount(dir.Path()), 2u) << "the new table is written beside the old one";
    }
    EXPECT_EQ(ReadFile(dir / "qa.db"), before);
    EXPECT_EQ(FileCount(dir.Path()), 1u);
}

// An empty string from BuildQaDb means success and any other text describes the problem.
TEST(QaDbBuilder, BuildsFromTheSourceAndKeepsTheOldFileWhenTheSourceIsBad)
{
    TempDir dir;
    dir.Write("data/one.kb", kGoodKb);
    // The output has a folder of its own, so that the file count further down sees only qa.db and
    // whatever a failed build might leave beside it.
    const auto output = dir / "bin" / "qa.db";
    std::filesystem::create_directories(output.parent_path());
    ASSERT_EQ(qadb::BuildQaDb(dir / "data", output), "");
    const std::string built = ReadFile(output);
    ASSERT_FALSE(built.empty());

    // Valid taken alone, but its Number is already used in one.kb. The message has to name this
    // file so that the user can find the clash.
    dir.Write("data/two.kb",
              "Number: 1\nTopic: Same number\nKeywords: k\nCategory: SQL\nVer: 1.0\nQ:\nq\nA:\na\n---\n");
    const std::string problem = qadb::BuildQaDb(dir / "data", output);
    EXPECT_NE(problem, "");
    EXPECT_NE(problem.find("two.kb"), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(output), built);
    EXPECT_EQ(FileCount(output.parent_path()), 1u);

    EXPECT_NE(qadb::BuildQaDb(dir / "nowhere", output), "");
    EXPECT_EQ(ReadFile(output), built);
}
