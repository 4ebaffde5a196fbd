/*
 * Generates a knowledge base under three different file names, moves each to qa.db in one database
 * folder and checks that the engine opens it, counts its records and accepts a category query on
 * it.
 */
#include "KbGenerator.h"

#include "KbFixture.h"

using namespace engine;

// A knowledge base is written under whatever name the user gives and opens as qa.db once it
// bears that name.
TEST(KbGenerator, AFileWrittenUnderAnyNameServesAsQaDb)
{
    testsupport::TempDir dir;
    enginetest::EngineSession session(dir / "engine.cfg");
    for (const char* name : {"kb1m.db", "qa.db", "Other Name.db"}) {
        const auto written = dir / "out" / name;
        std::filesystem::create_directories(written.parent_path());
        ASSERT_EQ(kbgen::GenerateKb(written, 25, 3), "");
        std::filesystem::create_directories(dir / "kb");
        // The rename replaces the qa.db of the previous round, which the close at the end of that
        // round has let go of.
        std::filesystem::rename(written, dir / "kb" / "qa.db");
        DatabaseHandle db = 0;
        ASSERT_EQ(OpenDirectoryDatabase((dir / "kb").c_str(), db), kOk);
        CursorHandle cursor = 0;
        ASSERT_EQ(OpenTable(db, "qa.db", "Number", cursor), kOk) << name;
        std::uint32_t count = 0;
        EXPECT_EQ(GetRecordCount(cursor, count), kOk);
        EXPECT_EQ(count, 25u) << name;
        CursorHandle query = 0;
        EXPECT_EQ(OpenQuery(db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", query), kOk) << name;
        CloseDatabase(db);
    }
}
