/*
 * Checks generated knowledge bases at two levels. Records taken straight from generators are
 * compared by seed and measured against the field sizes, and whole files written by GenerateKb are
 * renamed to qa.db and opened through the engine. The first needs no engine; the second runs one
 * on a configuration in its own temporary folder.
 */
#include "KbGenerator.h"

#include "engine/Cursor.h"
#include "engine/Database.h"
#include "support/EngineOnOwnConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Counts UTF-8 characters by leaving out continuation bytes, whose top two bits are 10. In "ü",
// the bytes C3 BC, C3 counts and BC does not, which gives 1.
std::size_t Characters(const std::string& text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
                                     [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

} // namespace

TEST(KbGenerator, SameSeedSameRecordsWithinTheFieldSizesInEveryCategory)
{
    kbgen::KbGenerator first(11);
    kbgen::KbGenerator second(11);
    kbgen::KbGenerator other(12);
    std::set<std::string> categories;
    std::size_t answerBytes = 0;
    bool differs = false;
    constexpr int kRecords = 2000;
    for (int i = 1; i <= kRecords; ++i) {
        const kbgen::GeneratedRecord a = first.Next(i);
        const kbgen::GeneratedRecord b = second.Next(i);
        // Once a difference is found, the short circuit stops drawing from the third generator;
        // one differing answer is enough.
        differs = differs || other.Next(i).A != a.A;
        ASSERT_EQ(a.A, b.A);
        ASSERT_EQ(a.Topic, b.Topic);
        EXPECT_LE(Characters(a.Topic), 80u);
        EXPECT_LE(Characters(a.Keywords), 125u);
        EXPECT_LE(Characters(a.Category), 15u);
        EXPECT_LE(Characters(a.Ver), 5u);
        EXPECT_FALSE(a.Q.empty());
        categories.insert(a.Category);
        answerBytes += a.A.size();
    }
    EXPECT_TRUE(differs);
    // 2000 records must be enough for every category to turn up at least once.
    EXPECT_EQ(categories.size(), 21u);
    EXPECT_TRUE(categories.count("DDE / OLE"));
    // Long enough answers that a million records make a file of about 2.7 GB.
    EXPECT_GT(answerBytes / kRecords, 1500u);
    EXPECT_LT(answerBytes / kRecords, 2200u);
}

// A knowledge base is written under whatever name the user gives and opens as qa.db once it
// bears that name.
TEST(KbGenerator, AFileWrittenUnderAnyNameServesAsQaDb)
{
    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed before the folder that holds its configuration.
    testsupport::EngineOnOwnConfig ownEngine(dir / "engine.cfg");
    for (const char* name : {"kb1m.db", "qa.db", "Other Name.db"}) {
        const auto written = dir / "out" / name;
        std::filesystem::create_directories(written.parent_path());
        ASSERT_EQ(kbgen::GenerateKb(written, 25, 3), "");
        std::filesystem::create_directories(dir / "kb");
        // From the second round on, the rename replaces the qa.db of the round before.
        std::filesystem::rename(written, dir / "kb" / "qa.db");
        engine::DatabaseHandle db = 0;
        ASSERT_EQ(engine::OpenDirectoryDatabase((dir / "kb").c_str(), db), engine::kOk);
        engine::CursorHandle cursor = 0;
        ASSERT_EQ(engine::OpenTable(db, "qa.db", "Number", cursor), engine::kOk) << name;
        std::uint32_t count = 0;
        EXPECT_EQ(engine::GetRecordCount(cursor, count), engine::kOk);
        EXPECT_EQ(count, 25u) << name;
        engine::CursorHandle query = 0;
        // The SQL name QA must work whatever name the file was written under.
        EXPECT_EQ(engine::OpenQuery(db, "SELECT * FROM QA WHERE CATEGORY = 'SQL'", query), engine::kOk) << name;
        engine::CloseDatabase(db);
    }
}
