// The locate dialog on the same knowledge base in the engine's own format and in the
// original file-table format: every search finds the same records and moves the table alike.
#include "LocateFixture.h"

#include "support/ParadoxWriter.h"
#include "support/PxlibWriter.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace locatetest;

class OriginalFormatLocateTest : public LocateTest
{
protected:
    OriginalFormatLocateTest()
    {
        // Points the cache folder into the test's own directory before any table is opened, so
        // nothing cached elsewhere can affect the results.
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        std::vector<KbRow> rows = KbRows();
        // Puts the records in ascending Number, the same order in which Outcomes opens the table.
        std::sort(rows.begin(), rows.end(), [](const KbRow& a, const KbRow& b) { return a.Number < b.Number; });
        std::vector<std::vector<engine::FieldValue>> values;
        for (const KbRow& row : rows) {
            // Values are matched to the field list by position. The constants fill columns that no
            // search below looks at.
            values.push_back({row.Number, std::string(row.Topic), std::string("kw"), std::string(row.Category),
                              std::string("1.0"), std::string("Q"), std::string("A")});
        }
        testsupport::WriteWithPxlib(m_dir / "original.db", testsupport::KnowledgeBaseFields(), values);
    }
    ~OriginalFormatLocateTest() override { unsetenv("XDG_CACHE_HOME"); }

    // Status line and the table's Number after each search, on one table.
    std::vector<std::string> Outcomes(const char* tableName)
    {
        struct Search
        {
            const char* Field;
            TMatchKind Kind;
            const char* Value;
        };
        // Some pairs differ in one respect only: JONES and jones, or Sm% and SM%, in case, and M|T
        // and T|M in the order of the bounds. O'Brien's tip carries a quote into the statement.
        const Search searches[] = {
            {"Topic", mkExact, "JONES"},   {"Topic", mkExact, "jones"},   {"Topic", mkWildcard, "Sm%"},
            {"Topic", mkWildcard, "SM%"},  {"Topic", mkWildcard, "_all"}, {"Topic", mkExact, "O'Brien's tip"},
            {"Topic", mkRange, "M|T"},     {"Topic", mkRange, "T|M"},     {"Number", mkRange, "60|80"},
            {"Number", mkExact, "40"},     {"Category", mkExact, "SQL"},  {"Category", mkWildcard, "%a%"},
        };
        TTable* table = OpenTable(tableName, "Number");
        // One dialog and one table serve the whole list, so a search starts where the previous one
        // left the table. Reordering the list can therefore change the outcomes.
        TFindForm* dialog = Execute(NewLocate(table));
        EXPECT_NE(dialog, nullptr);
        std::vector<std::string> outcomes;
        for (const Search& search : searches) {
            Find(*dialog, search.Field, search.Kind, search.Value);
            outcomes.push_back(std::string(search.Value) + ": " + Status(*dialog).toStdString() + " at " +
                               table->FieldByName(QStringLiteral("Number"))->AsString().toStdString());
            // Steps once, and only when the button is enabled. The number of entries thus depends
            // on the hits, and a difference in the button's state shows up in the comparison too.
            if (dialog->Button2->Enabled()) {
                Click(*dialog->Button2);
                outcomes.push_back("next: " + Status(*dialog).toStdString() + " at " +
                                   table->FieldByName(QStringLiteral("Number"))->AsString().toStdString());
            }
        }
        return outcomes;
    }
};

TEST_F(OriginalFormatLocateTest, EverySearchFindsTheSameRecordsAsOnTheEnginesOwnForm)
{
    const std::vector<std::string> own = Outcomes("qa.db");
    EXPECT_EQ(Outcomes("original.db"), own);
    // Pins one outcome to a literal text, since comparing the two lists alone would also pass if
    // both formats failed in the same way.
    EXPECT_EQ(own[0], "JONES: 1 matched occurrence(s) found. at 10");
    EXPECT_TRUE(m_script.Boxes().empty());
}

} // namespace
