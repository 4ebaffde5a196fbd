// Find Next and Find Prior past a match the table cannot be moved to: the beep sounds, the
// step goes on past it, and the counter keeps telling which match the query stands on.
#include "LocateFixture.h"

using namespace locatetest;

namespace {

// Indexed on Name and the decimal Exact, whose key the dialog cannot carry: the key keeps
// Exact blank, so only the records whose Exact is blank can be moved to.
void WriteMixedKeyTable(const std::filesystem::path& file)
{
    using namespace engine;
    TableSchema schema;
    schema.Columns = {
        {"Id", fldINT32},
        {"Name", fldZSTRING, fldstNONE, 20},
        {"Exact", fldBCD, fldstNONE, 10, 2},
        {"Team", fldINT16},
    };
    schema.Indexes = {
        {"", {"Id"}, true, true},
        {"ByNameExact", {"Name", "Exact"}, false, false},
    };
    TableWriter writer;
    ASSERT_EQ(writer.Create(file.string(), schema), kOk);
    const std::vector<std::vector<FieldValue>> rows = {
        {std::int64_t{1}, std::string("Adams"), {}, std::int64_t{5}},
        {std::int64_t{2}, std::string("Baker"), 1.5, std::int64_t{5}},
        {std::int64_t{3}, std::string("Clark"), {}, std::int64_t{5}},
        {std::int64_t{4}, std::string("Dunn"), {}, std::int64_t{5}},
        {std::int64_t{5}, std::string("Evans"), {}, std::int64_t{6}},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(writer.Append(row), kOk);
    }
    ASSERT_EQ(writer.Finish(), kOk);
}

} // namespace

TEST_F(LocateTest, StepsPastAMatchTheTableCannotBeMovedToWithTheCounterKeptRight)
{
    WriteMixedKeyTable(m_dir / "mixed.db");
    TTable* table = OpenTable("mixed.db", "Name;Exact");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    Find(*dialog, "Team", mkExact, "5");
    struct Step
    {
        TButton* button; // nullptr: the search itself
        int current;
        const char* status;
        const char* name; // the record the table shows
        bool next;
        bool prior;
    };
    const Step steps[] = {
        {nullptr, 1, "4 matched occurrence(s) found.", "Adams", true, false},
        // Baker cannot be reached: a beep, the table stays, the status still tells of Adams.
        {dialog->Button2(), 2, "4 matched occurrence(s) found.", "Adams", true, true},
        {dialog->Button2(), 3, "Occurrence 3 of 4", "Clark", true, true},
        {dialog->Button2(), 4, "Occurrence 4 of 4", "Dunn", false, true},
        {dialog->Button3(), 3, "Occurance 3 of 4", "Clark", true, true},
        {dialog->Button3(), 2, "Occurance 3 of 4", "Clark", true, true},
        {dialog->Button3(), 1, "Occurance 1 of 4", "Adams", true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.current);
        if (s.button) {
            Click(*s.button);
        }
        EXPECT_EQ(dialog->CurrentMatch(), s.current);
        EXPECT_EQ(dialog->Query1()->RecNo(), s.current);
        EXPECT_EQ(Status(*dialog), String(s.status));
        EXPECT_EQ(table->FieldByName("Name")->AsString(), String(s.name));
        EXPECT_EQ(dialog->Button2()->Enabled(), s.next);
        EXPECT_EQ(dialog->Button3()->Enabled(), s.prior);
        EXPECT_EQ(dialog->MatchCount(), 4);
    }
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_TRUE(m_script.Boxes().empty());
}
