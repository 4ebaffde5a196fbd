// The locate dialog: its field lists and tabs, the checks of typed values, the statements it
// builds, the searches it runs and the stepping through their matches.
#include "LocateFixture.h"

#include "data/EDBEngineError.h"
#include "toolkit/Screen.h"

#include "support/KnowledgeBase.h"

#include <filesystem>

using namespace locatetest;

namespace {

// The text in front of the condition, one for each of the two tables. Expected statements are
// written as head plus tail, so each head ends with the blank that parts WHERE from the condition.
const char* const kTypesHead = "SELECT * FROM \"types.db\" t WHERE ";
const char* const kQaHead = "SELECT * FROM \"qa.db\" t WHERE ";

// Reads a field of the record the table stands on, which shows where a search has left it. The
// default suits qa.db; tests on types.db pass "Id".
int NumberOf(TTable* table, const char* field = "Number")
{
    return table->FieldByName(field)->AsInteger();
}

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
    // Team 5 covers four records, of which Baker alone has a filled Exact and so cannot be
    // reached. Evans is in team 6 and must stay out of the count.
    testsupport::WriteTable(file, schema,
                            {
                                {std::int64_t{1}, std::string("Adams"), {}, std::int64_t{5}},
                                {std::int64_t{2}, std::string("Baker"), 1.5, std::int64_t{5}},
                                {std::int64_t{3}, std::string("Clark"), {}, std::int64_t{5}},
                                {std::int64_t{4}, std::string("Dunn"), {}, std::int64_t{5}},
                                {std::int64_t{5}, std::string("Evans"), {}, std::int64_t{6}},
                            });
}

} // namespace

// Runs the check once with field names showing and once with labels, each time with a new table
// and dialog. The two combo boxes list the same fields in the same order; the option decides which
// one is visible.
TEST_F(LocateTest, ListsTheSearchableFieldsByNameOrByLabel)
{
    for (const bool useLabels : {false, true}) {
        SCOPED_TRACE(useLabels);
        TTable* table = OpenTable("types.db", "Id");
        table->FieldByName("Name")->SetDisplayLabel("Customer");
        table->FieldByName("Small")->SetDisplayLabel("Tiny number");
        TDBLocate* locate = NewLocate(table);
        locate->SetUseDisplayLabels(useLabels);
        TFindForm* dialog = Execute(locate);
        ASSERT_NE(dialog, nullptr);
        // Decimal, bytes, memo and graphic fields are never offered.
        EXPECT_EQ(dialog->ComboBox1->Items().CommaText(),
                  String("Id,Name,Small,Count,Flag,Amount,Price,Day,Clock,Stamp"));
        EXPECT_EQ(dialog->ComboBox2->Items().CommaText(),
                  String("Id,Customer,\"Tiny number\",Count,Flag,Amount,Price,Day,Clock,Stamp"));
        EXPECT_EQ(dialog->ComboBox1->Visible(), !useLabels);
        EXPECT_EQ(dialog->ComboBox2->Visible(), useLabels);
        EXPECT_EQ(dialog->ComboBox1->ItemIndex(), 0);
        EXPECT_EQ(dialog->ComboBox2->ItemIndex(), 0);

        // A pick in the visible list names the same field in the list the search reads.
        Pick(useLabels ? *dialog->ComboBox2 : *dialog->ComboBox1, 2);
        // Index 2 is Small in either list. The hidden ComboBox1 must follow a pick in ComboBox2,
        // or the search would read the name of another field.
        EXPECT_EQ(dialog->ComboBox1->Text(), String("Small"));
        EXPECT_EQ(Tabs(*dialog->TabSet1), String("Exact Match,Range Match"));
    }
}

// Goes through the fields with one dialog, so each pick has to replace the tabs left by the field
// before it. Name, a text field, is the one case with a wildcard tab; Flag, a logical field, has
// no range.
TEST_F(LocateTest, OffersTheMatchKindsOfTheFieldTypeAndShowsPagesByName)
{
    TFindForm* dialog = OpenDialog("types.db");
    ASSERT_NE(dialog, nullptr);
    const struct
    {
        const char* field;
        const char* tabs;
    } cases[] = {
        {"Name", "Exact Match,Wildcard Match,Range Match"},
        {"Flag", "Exact Match"},
        {"Id", "Exact Match,Range Match"},
        {"Count", "Exact Match,Range Match"},
        {"Price", "Exact Match,Range Match"},
        {"Day", "Exact Match,Range Match"},
        {"Clock", "Exact Match,Range Match"},
    };
    Type(*dialog->ExactEdit1, "kept");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Leaves the exact page before the pick, so that index 0 afterwards shows a reset. After
        // Flag this changes nothing, since its one tab is the exact page.
        ClickTab(*dialog->TabSet1, dialog->TabSet1->Tabs()[dialog->TabSet1->Tabs().Count() - 1]);
        PickField(*dialog, c.field);
        EXPECT_EQ(Tabs(*dialog->TabSet1), String(c.tabs));
        // A new field always starts on the exact page; what was typed stays.
        EXPECT_EQ(dialog->TabSet1->TabIndex(), 0);
        EXPECT_EQ(dialog->Notebook1->ActivePage(), String("Exact Match"));
        EXPECT_EQ(dialog->ExactEdit1->Text(), String("kept"));
    }
    // The second tab of a date field is the range page, the notebook's third.
    PickField(*dialog, "Day");
    ClickTab(*dialog->TabSet1, "Range Match");
    // The clicked tab has index 1, so taking the tab's index as the page number would open another
    // page.
    EXPECT_EQ(dialog->Notebook1->PageIndex(), 2);
}

// Feeds typed values to one dialog and compares the message boxes, the statement and the status
// after each search. Numbers and dates appear in the statement in the engine's notation, not as
// typed: a date becomes a day number and hexadecimal becomes decimal.
TEST_F(LocateTest, ChecksTypedValuesAndWritesThemIntoTheStatement)
{
    TFindForm* dialog = OpenDialog("types.db");
    ASSERT_NE(dialog, nullptr);
    const char* const integerMismatch = "Data type entered does not match integer field type.";
    const char* const floatMismatch = "Data type entered does not match floating point field type.";
    const char* const dateMismatch = "Data type entered does not match datetime field type.";
    const char* const logicalMismatch = "Data type entered does not match logical field type.";
    struct Case
    {
        const char* field;
        TMatchKind kind;
        const char* value;
        const char* mismatch; // nullptr: accepted
        const char* tail;     // of the statement, after the head
        int matches;          // -1: the engine's answer is its own business
    };
    // Small takes 32767 and -32768 but not 32768; Id and Count refuse 40000 although their columns
    // have room for it. "$1F" is 16 + 15 = 31. 3/1/24 is month first, day 738946, and 3/31/24 lies
    // 30 days on at 738976; 13:30 adds 13.5 / 24 = 0.5625. The price range 3 to 4 takes in the
    // prices 3, 3 and 4. A quote in a value is doubled, so it stays part of the text instead of
    // closing it.
    const Case cases[] = {
        {"Small", mkExact, "32767", nullptr, "t.\"Small\" = 32767", 1},
        {"Small", mkExact, "-32768", nullptr, "t.\"Small\" = -32768", 1},
        {"Small", mkExact, "32768", integerMismatch, nullptr, -1},
        {"Id", mkExact, "40000", integerMismatch, nullptr, -1},
        {"Count", mkExact, "40000", integerMismatch, nullptr, -1},
        {"Count", mkExact, "  $1F", nullptr, "t.\"Count\" = 31", 1},
        {"Id", mkExact, "+3", nullptr, "t.\"Id\" = 3", 1},
        {"Id", mkExact, "3 OR 1=1", integerMismatch, nullptr, -1},
        {"Id", mkExact, "2.5", integerMismatch, nullptr, -1},
        {"Amount", mkExact, "2.5", nullptr, "t.\"Amount\" = 2.5", 1},
        {"Amount", mkExact, "1.7E38", nullptr, "t.\"Amount\" = 1.7e+38", 1},
        {"Amount", mkExact, "1.8E38", floatMismatch, nullptr, -1},
        {"Price", mkExact, "twelve", floatMismatch, nullptr, -1},
        {"Price", mkRange, "3|4", nullptr, "t.\"Price\" >= 3 AND t.\"Price\" <= 4", 3},
        {"Day", mkExact, "3/1/24", nullptr, "t.\"Day\" = 738946", 1},
        {"Day", mkRange, "3/1/24|3/31/24", nullptr, "t.\"Day\" >= 738946 AND t.\"Day\" <= 738976", 3},
        {"Stamp", mkExact, "3/1/24 13:30", nullptr, "t.\"Stamp\" = 738946.5625", 1},
        {"Day", mkExact, "31/3/24", dateMismatch, nullptr, -1},
        {"Clock", mkExact, "13:30", dateMismatch, nullptr, -1},
        {"Flag", mkExact, "true", nullptr, "t.\"Flag\" = 'true'", -1},
        {"Flag", mkExact, "False", nullptr, "t.\"Flag\" = 'False'", -1},
        {"Flag", mkExact, "TRUE", nullptr, "t.\"Flag\" = 'TRUE'", -1},
        {"Flag", mkExact, "yes", logicalMismatch, nullptr, -1},
        {"Flag", mkExact, "1", logicalMismatch, nullptr, -1},
        {"Name", mkExact, "O'Brien", nullptr, "t.\"Name\" = 'O''Brien'", 1},
        {"Name", mkWildcard, "x' OR 'a'='a", nullptr, "t.\"Name\" LIKE 'x'' OR ''a''=''a'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        m_script.Clear();
        // Taken before the search, because a refused value must leave the statement of the last
        // accepted one in place.
        const String before = Statement(*dialog);
        Find(*dialog, c.field, c.kind, c.value);
        if (c.mismatch) {
            EXPECT_EQ(BoxTexts(), std::vector<String>{c.mismatch});
            EXPECT_EQ(Statement(*dialog), before);
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<String>{});
            EXPECT_EQ(Statement(*dialog), String(kTypesHead) + c.tail);
            if (c.matches >= 0) {
                EXPECT_EQ(Status(*dialog),
                          c.matches ? QStringLiteral("%1 matched occurrence(s) found.").arg(c.matches)
                                    : QStringLiteral("No matches were found."));
            }
        }
    }
}

// Each bound is checked for itself, so two wrong ones give two boxes. An empty value, or one empty
// bound, ends the search quietly: no box, no new statement and no status.
TEST_F(LocateTest, RangeWithBothBoundsWrongShowsBothMismatchesAndEmptyValuesDoNothing)
{
    TFindForm* dialog = OpenDialog("types.db");
    ASSERT_NE(dialog, nullptr);
    Find(*dialog, "Small", mkRange, "low|high");
    EXPECT_EQ(BoxTexts(), std::vector<String>(2, "Data type entered does not match integer field type."));

    m_script.Clear();
    const String placeholder = Statement(*dialog);
    const struct
    {
        TMatchKind kind;
        const char* value;
    } empties[] = {{mkExact, ""}, {mkWildcard, ""}, {mkRange, "|5"}, {mkRange, "5|"}};
    for (const auto& e : empties) {
        // Small has no wildcard tab, so the wildcard row has to use Name. Find splits a range at
        // its first bar: "|5" leaves the lower edit empty and "5|" the upper.
        Find(*dialog, e.kind == mkWildcard ? "Name" : "Small", e.kind, e.value);
    }
    EXPECT_TRUE(m_script.Boxes().empty());
    EXPECT_EQ(Statement(*dialog), placeholder);
    EXPECT_EQ(Status(*dialog), String());
}

// A search with matches puts the table on the first of them; one without matches leaves it where
// it was.
TEST_F(LocateTest, SearchesTheKnowledgeBaseAndMovesTheTableToTheFirstMatch)
{
    TTable* table = OpenTable("qa.db", "Number");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    struct Case
    {
        const char* field;
        TMatchKind kind;
        const char* value;
        const char* status;
        int number; // the table's record afterwards
    };
    // One table serves all rows, so where nothing matches the expected number repeats the row
    // above: "jones" stays on 20 and "T|M" on 30. "M|T" finds Smith, Smyth, Mall, Mail and
    // O'Brien's tip, but not Tall, which sorts after the bare "T". Reversed bounds are not swapped
    // and find nothing.
    const Case cases[] = {
        {"Topic", mkExact, "JONES", "1 matched occurrence(s) found.", 10},
        {"Topic", mkExact, "Jones", "1 matched occurrence(s) found.", 20},
        {"Topic", mkExact, "jones", "No matches were found.", 20},
        {"Topic", mkWildcard, "Sm%", "2 matched occurrence(s) found.", 30},
        // The wildcard match ignores letter case, as the dialog's example says; "=" does not.
        {"Topic", mkWildcard, "SM%", "2 matched occurrence(s) found.", 30},
        {"Topic", mkWildcard, "_all", "3 matched occurrence(s) found.", 50},
        {"Topic", mkExact, "O'Brien's tip", "1 matched occurrence(s) found.", 90},
        {"Topic", mkRange, "M|T", "5 matched occurrence(s) found.", 30},
        {"Topic", mkRange, "T|M", "No matches were found.", 30},
        {"Number", mkRange, "60|80", "3 matched occurrence(s) found.", 60},
        {"Number", mkRange, "80|60", "No matches were found.", 60},
        {"Number", mkExact, "40", "1 matched occurrence(s) found.", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        Find(*dialog, c.field, c.kind, c.value);
        EXPECT_EQ(Status(*dialog), String(c.status));
        EXPECT_EQ(NumberOf(table), c.number);
        EXPECT_FALSE(dialog->Button3->Enabled());
        // Stepping forward needs at least two matches. The blank in "1 " keeps a count such as 10
        // from being taken for one match.
        EXPECT_EQ(dialog->Button2->Enabled(),
                  !String(c.status).startsWith("1 ") && !String(c.status).startsWith("No"));
    }
    EXPECT_TRUE(m_script.Boxes().empty());
    EXPECT_EQ(Statement(*dialog), String(kQaHead) + "t.\"Number\" = 40");
}

// The SQL category holds the records 10, 20 and 30. Button2 and Button3 use different spellings in
// the status, and both are compared letter by letter.
TEST_F(LocateTest, StepsThroughThreeMatchesWithBothWordings)
{
    TTable* table = OpenTable("qa.db", "Number");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    Find(*dialog, "Category", mkExact, "SQL");
    struct Step
    {
        TButton* button; // nullptr: the search itself
        const char* status;
        int number;
        bool next;
        bool prior;
    };
    const Step steps[] = {
        {nullptr, "3 matched occurrence(s) found.", 10, true, false},
        {dialog->Button2, "Occurrence 2 of 3", 20, true, true},
        {dialog->Button2, "Occurrence 3 of 3", 30, false, true},
        {dialog->Button3, "Occurance 2 of 3", 20, true, true},
        {dialog->Button3, "Occurance 1 of 3", 10, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.status);
        if (s.button) {
            Click(*s.button);
        }
        EXPECT_EQ(Status(*dialog), String(s.status));
        EXPECT_EQ(NumberOf(table), s.number);
        EXPECT_EQ(dialog->Button2->Enabled(), s.next);
        EXPECT_EQ(dialog->Button3->Enabled(), s.prior);
        EXPECT_EQ(dialog->MatchCount(), 3);
    }
    // Another field does not end the result.
    PickField(*dialog, "Topic");
    // The walk ended on match 1, so this press must reach match 2 of the old result, although the
    // field box now shows Topic.
    Click(*dialog->Button2);
    EXPECT_EQ(Status(*dialog), String("Occurrence 2 of 3"));
    EXPECT_EQ(NumberOf(table), 20);
    EXPECT_TRUE(m_script.Boxes().empty());
}

// Searches with the table on a decimal index. The key's Exact stays blank and no record of
// types.db has a blank Exact, so each move of the table fails while the match query itself works.
TEST_F(LocateTest, MatchesTheTableCannotBeMovedToLeaveItWhereItWasWhileTheCounterStepsOn)
{
    // Decimal keys are not carried into the key, so no match can be found through this index.
    TTable* table = OpenTable("types.db", "Exact");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    const int before = NumberOf(table, "Id");
    Find(*dialog, "Count", mkRange, "7|8");
    EXPECT_EQ(Status(*dialog), String("3 matched occurrence(s) found."));
    EXPECT_EQ(NumberOf(table, "Id"), before);
    // A failed move must leave the table browsing, not halfway through setting a key.
    EXPECT_EQ(table->State(), dsBrowse);
    for (int press = 0; press < 2; ++press) {
        Click(*dialog->Button2);
        EXPECT_EQ(dialog->CurrentMatch(), 2 + press);
        // The occurrence text appears only when the table has moved, so the status keeps the
        // sentence of the search.
        EXPECT_EQ(Status(*dialog), String("3 matched occurrence(s) found."));
        EXPECT_EQ(dialog->Button2->Enabled(), press == 0);
        EXPECT_TRUE(dialog->Button3->Enabled());
        // The counter stands for the row the match query is on.
        EXPECT_EQ(dialog->Query1->RecNo(), 2 + press);
    }
    EXPECT_EQ(NumberOf(table, "Id"), before);
    EXPECT_TRUE(m_script.Boxes().empty());
}

// The table is moved through the Small index, so the key must tell a blank from 0. Jones, with
// -32768, adds the lowest value of the type, which must not be mixed up with a blank either.
TEST_F(LocateTest, ABlankKeyFindsTheBlankRecordNotAZeroOne)
{
    TTable* table = OpenTable("types.db", "Small");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    for (const char* name : {"blank small", "zero small", "Jones"}) {
        SCOPED_TRACE(name);
        Find(*dialog, "Name", mkExact, name);
        EXPECT_EQ(Status(*dialog), String("1 matched occurrence(s) found."));
        EXPECT_EQ(table->FieldByName("Name")->AsString(), String(name));
    }
}

// A successful search comes first, so that Button2 is enabled and can be seen to go off when the
// next search fails.
TEST_F(LocateTest, AFailingStatementShowsQueryFailureWithTheEnginesMessage)
{
    TTable* table = OpenTable("qa.db", "Number");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    Find(*dialog, "Category", mkExact, "SQL");
    ASSERT_TRUE(dialog->Button2->Enabled());

    // The table stays open on what it read; the file the search would read is gone.
    std::filesystem::remove(m_dir / "qa.db");
    String engineMessage;
    {
        // Runs the statement the dialog will build, through a query of its own, to get the
        // engine's message without fixing its wording here. The block ends the probe before the
        // dialog searches.
        TQuery probe(nullptr);
        probe.SetDatabaseName(Folder());
        probe.SQL().Add(String(kQaHead) + "t.\"Topic\" = 'Call'");
        try {
            probe.Open();
        } catch (const EDBEngineError& error) {
            engineMessage = error.Message();
        }
    }
    // Also stops the test if the probe opened without an error, which would leave nothing to
    // compare.
    ASSERT_FALSE(engineMessage.isEmpty());

    Find(*dialog, "Topic", mkExact, "Call");
    ASSERT_EQ(m_script.Boxes().size(), 1u);
    EXPECT_EQ(m_script.Boxes()[0].Request.Text, "Query Failure: " + engineMessage);
    EXPECT_EQ(m_script.Boxes()[0].Request.Icon, miError);
    EXPECT_EQ(Status(*dialog), String("Searching table. Please wait."));
    EXPECT_FALSE(dialog->Button2->Enabled());
    EXPECT_FALSE(dialog->Button3->Enabled());
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(LocateTest, AStatementOverTheShortStringLimitFailsInsteadOfBeingCut)
{
    TTable* table = OpenTable("qa.db", "Number");
    TFindForm* dialog = Execute(NewLocate(table));
    ASSERT_NE(dialog, nullptr);
    // Cut at 255 characters the pattern would end inside its quotes, or just after a doubled
    // one, and search for something else; the search fails as a whole instead.
    const String pattern = "O'Brien" + String(260, u'%');
    const int before = NumberOf(table);
    // The pattern alone has 7 + 260 = 267 characters, so the statement is over the limit even
    // before its head and the doubled quote are counted.
    Find(*dialog, "Topic", mkWildcard, pattern);
    ASSERT_EQ(m_script.Boxes().size(), 1u);
    EXPECT_EQ(m_script.Boxes()[0].Request.Text,
              String("Query Failure: The search statement is longer than 255 characters."));
    EXPECT_EQ(m_script.Boxes()[0].Request.Icon, miError);
    EXPECT_EQ(Status(*dialog), String("Searching table. Please wait."));
    EXPECT_FALSE(dialog->Button2->Enabled());
    EXPECT_FALSE(dialog->Button3->Enabled());
    EXPECT_EQ(NumberOf(table), before);
}

// Mixes matches that can and cannot be reached. The status and the table speak for the last match
// reached, while the counter and the buttons follow the match query.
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
    // Forward, the table passes from Adams over Baker to Clark. On the way back the press onto
    // Baker leaves Clark and "3 of 4" standing, and the next one goes to match 1, counted from the
    // query's row and not from the record shown.
    const Step steps[] = {
        {nullptr, 1, "4 matched occurrence(s) found.", "Adams", true, false},
        // Baker cannot be reached: a beep, the table stays, the status still tells of Adams.
        {dialog->Button2, 2, "4 matched occurrence(s) found.", "Adams", true, true},
        {dialog->Button2, 3, "Occurrence 3 of 4", "Clark", true, true},
        {dialog->Button2, 4, "Occurrence 4 of 4", "Dunn", false, true},
        {dialog->Button3, 3, "Occurance 3 of 4", "Clark", true, true},
        {dialog->Button3, 2, "Occurance 3 of 4", "Clark", true, true},
        {dialog->Button3, 1, "Occurance 1 of 4", "Adams", true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.current);
        if (s.button) {
            Click(*s.button);
        }
        EXPECT_EQ(dialog->CurrentMatch(), s.current);
        // Checked on each step, because a counter that skipped Baker would drift from the query's
        // row by one.
        EXPECT_EQ(dialog->Query1->RecNo(), s.current);
        EXPECT_EQ(Status(*dialog), String(s.status));
        EXPECT_EQ(table->FieldByName("Name")->AsString(), String(s.name));
        EXPECT_EQ(dialog->Button2->Enabled(), s.next);
        EXPECT_EQ(dialog->Button3->Enabled(), s.prior);
        EXPECT_EQ(dialog->MatchCount(), 4);
    }
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_TRUE(m_script.Boxes().empty());
}

// A NUL would end the statement SQLite reads early; it is refused as typed, whatever the field.
TEST_F(LocateTest, ASearchValueWithANulIsRefusedWithItsMessage)
{
    TFindForm* dialog = OpenDialog("types.db");
    ASSERT_NE(dialog, nullptr);
    // Built from a QChar, since a C string would end at the NUL and lose it.
    const String nul = QString(QChar(u'\0'));
    const struct
    {
        const char* field;
        TMatchKind kind;
        String value;
    } cases[] = {
        {"Name", mkExact, "O" + nul + "Brien"},
        {"Name", mkWildcard, "x%" + nul},
        {"Name", mkRange, nul + "a|b"},
        {"Id", mkExact, "3" + nul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        m_script.Clear();
        const String before = Statement(*dialog);
        Find(*dialog, c.field, c.kind, c.value);
        // The NUL message takes the place of a type mismatch: "3" with a NUL in Id does not bring
        // up the integer text. In the range row a NUL in the lower bound alone is enough, and one
        // box is shown.
        EXPECT_EQ(BoxTexts(), std::vector<String>{"The search value must not contain a NUL character."});
        EXPECT_EQ(Statement(*dialog), before);
    }
}
