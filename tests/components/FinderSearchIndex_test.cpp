// The locate dialog's wildcard searches through the engine's search index and by scanning:
// the same first hit, the same Find Next sequence, the same texts.
#include "LocateFixture.h"

#include "engine/SearchIndex.h"

#include "support/CacheHome.h"
#include "support/KnowledgeBase.h"

#include <filesystem>

using namespace locatetest;

namespace {

class FinderSearchIndexTest : public LocateTest
{
protected:
    FinderSearchIndexTest()
    {
        // Numbers out of rowid order, so that moving the table to a hit is a real jump.
        const char* const topics[] = {"Register a form", "The REGISTER key",   "small",
                                      "Smallest call",   "O'Brien's register", "Ärger",
                                      "ärger",           "registered_x"};
        std::vector<testsupport::KbRecord> records;
        std::int64_t number = 900;
        for (const char* topic : topics) {
            records.push_back({number, topic, "kw", "SQL", "1.0", "Q", "A"});
            number -= 100;
        }
        testsupport::WriteKnowledgeBase(m_dir / "qa.db", records);
        testsupport::Settle(m_dir / "qa.db");
    }
    ~FinderSearchIndexTest() override { engine::SearchIndex::Instance().SetEnabled(true); }

    // The status and the table's Number after Find, then after each Find Next until it is
    // disabled, and after one Find Prior.
    std::vector<String> Walk(TFindForm& dialog, TTable& table, const char* pattern)
    {
        std::vector<String> seen;
        const auto note = [&] {
            seen.push_back(Status(dialog) + " @" + String::number(table.FieldByName("Number")->AsInteger()));
        };
        Find(dialog, "Topic", mkWildcard, pattern);
        note();
        while (dialog.Button2->Enabled()) {
            Click(*dialog.Button2);
            note();
        }
        if (dialog.Button3->Enabled()) {
            Click(*dialog.Button3);
            note();
        }
        return seen;
    }

    bool IndexReady(const char* pattern) const
    {
        const std::string file = std::filesystem::weakly_canonical(m_dir / "qa.db").string();
        return engine::SearchIndex::Instance().FindLike(file, "QA", "Topic", pattern).has_value();
    }

    testsupport::CacheHome m_cache{m_dir / "cache"};
};

} // namespace

TEST_F(FinderSearchIndexTest, IndexedAndScannedSearchesStepThroughTheSameRecords)
{
    TTable* table = OpenTable("qa.db", "Number");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    const char* const patterns[] = {"%register%", "REGISTER%", "%all",   "_mall%", "%o'b%",
                                    "%ärger",     "%RGER",     "%red_x", "%zzz%"};
    engine::SearchIndex::Instance().SetEnabled(false);
    std::vector<std::vector<String>> scanned;
    for (const char* pattern : patterns) {
        scanned.push_back(Walk(*dialog, *table, pattern));
    }
    engine::SearchIndex::Instance().SetEnabled(true);
    IndexReady("%reg%");
    engine::SearchIndex::Instance().WaitUntilIdle();
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
        SCOPED_TRACE(patterns[i]);
        EXPECT_TRUE(IndexReady(patterns[i]));
        EXPECT_EQ(Walk(*dialog, *table, patterns[i]), scanned[i]);
    }
    EXPECT_EQ(scanned[0], (std::vector<String>{"4 matched occurrence(s) found. @900",
                                               "Occurrence 2 of 4 @800", "Occurrence 3 of 4 @500",
                                               "Occurrence 4 of 4 @200", "Occurance 3 of 4 @500"}));
    EXPECT_TRUE(m_script.Boxes().empty());
}
