// The category box driven as a user picks its entries: which records the four views and the
// position gauge show, the statement the query runs, the wait window while it runs, the return
// to the whole table, and a query that cannot be opened.
#include "MainWindowFixture.h"

#include "components/DBPos.h"
#include "components/Enhgrid.h"
#include "components/Locate.h"
#include "data/DBGrid.h"
#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "engine/Cursor.h"
#include "engine/Database.h"
#include "forms/Wait.h"
#include "toolkit/Label.h"
#include "toolkit/SpeedButton.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace testsupport;
using programtest::Record;

namespace {

// Picks entries of the category box and checks that a category moves the record views from the
// table to the query and that "all" moves them back. ExpectViewsOn is the shared check for both
// states, WaitWindow looks for the wait form during and after a query, and EngineCount gives a
// record count that does not come from the form. Table and query are separate datasets, each with
// its own position, so several tests also read Table1 after a pick to see that it has not moved.
class CategoryFilterTest : public programtest::MainWindowTest
{
protected:
    // How many records the engine itself answers for a category's statement.
    std::uint32_t EngineCount(const QString& category)
    {
        // Opens the folder with handles of its own instead of using the form's components, so the
        // count is independent of what is being tested.
        engine::DatabaseHandle db = 0;
        EXPECT_EQ(engine::OpenDirectoryDatabase(m_dir.Path().string().c_str(), db), engine::kOk);
        engine::CursorHandle query = 0;
        // The category goes into the literal unescaped, so it must not contain an apostrophe.
        const std::string sql = "SELECT * FROM QA WHERE CATEGORY = '" + category.toStdString() + "'";
        EXPECT_EQ(engine::OpenQuery(db, sql.c_str(), query), engine::kOk);
        std::uint32_t count = 0;
        EXPECT_EQ(engine::GetRecordCount(query, count), engine::kOk);
        engine::CloseCursor(query);
        engine::CloseDatabase(db);
        return count;
    }

    // A wait form that was only hidden would still be found, so a null result means that it is no
    // longer among the form's components.
    TWaitForm* WaitWindow() const
    {
        for (int i = 0; i < m_form->ComponentCount(); ++i) {
            if (auto* wait = dynamic_cast<TWaitForm*>(m_form->Components(i))) {
                return wait;
            }
        }
        return nullptr;
    }

    // The four record views, the gauge and ViewIsTable all on one dataset.
    void ExpectViewsOn(TDataSource* source, TDataSet* dataSet)
    {
        // The two arguments have to be a matching pair: DataSource1 with Table1, or
        // QueryDataSource with CategoryQuery.
        EXPECT_EQ(m_form->ViewIsTable, dataSet == m_form->Table1);
        EXPECT_EQ(m_form->CurrentDataSet(), dataSet);
        EXPECT_EQ(m_form->DBGrid2->DataSource(), source);
        EXPECT_EQ(m_form->DBNavigator->DataSource(), source);
        EXPECT_EQ(m_form->QuestionMemo->DataSource(), source);
        EXPECT_EQ(m_form->AnswerMemo->DataSource(), source);
        EXPECT_EQ(m_form->DBPos1->Dataset(), dataSet);
        EXPECT_EQ(m_form->DBPos1->MaxValue(), dataSet->RecordCount());
        // The grid frame and its heading stay on the table.
        EXPECT_EQ(m_form->DBGrid1->Dataset(), m_form->Table1);
    }

    void ExpectFiveGridColumns()
    {
        // Keeps the indexed loop below within the columns that exist. A failure ends this helper
        // only, and the calling test goes on.
        ASSERT_EQ(m_form->DBGrid2->FieldCount(), 5);
        const char* columns[] = {"Number", "Topic", "Keywords", "Category", "Ver"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(m_form->DBGrid2->Fields(i)->FieldName(), columns[i]);
        }
    }
};

class SampleCategoryFilterTest : public CategoryFilterTest
{
protected:
    // Replaces the inherited SetUp without calling it, so these tests open the sample and nothing
    // else.
    void SetUp() override { OpenSample(); }
};

// Splits the table into records counted while their category is shown and records collected in the
// set outside. The two numbers have to add up to the table's record count, so a record that is
// lost or shown twice breaks the sum.
TEST_F(SampleCategoryFilterTest, EveryCategoryShowsExactlyItsRecordsAndRecordsOutsideTheListOnlyUnderAll)
{
    // The sample holds records whose category the box does not offer.
    std::set<int> outside;
    TTable* table = m_form->Table1;
    for (table->First(); !table->Eof(); table->Next()) {
        const String category = table->FieldByName("Category")->AsString();
        if (std::find(TMainForm::Categories().begin(), TMainForm::Categories().end(), category) ==
            TMainForm::Categories().end()) {
            outside.insert(table->FieldByName("Number")->AsInteger());
        }
    }
    // The walk above ended behind the last record, so the table is put back on its first.
    table->First();
    ASSERT_FALSE(outside.empty());

    int shownUnderCategories = 0;
    // Starts at 1 and so leaves out the first entry of the list; the whole table gets its own pick
    // of "all" after the loop.
    for (std::size_t i = 1; i < TMainForm::Categories().size(); ++i) {
        const String category = TMainForm::Categories()[i];
        SCOPED_TRACE(category.toStdString());
        Pick(category);
        ASSERT_EQ(m_form->CategoryComboBox->Text(), category);
        ASSERT_TRUE(m_form->CategoryQuery->Active());
        // A single line after each further pick shows that the new statement replaces the old one
        // instead of being added below it.
        EXPECT_EQ(m_form->CategoryQuery->SQL().Count(), 1);
        EXPECT_EQ(m_form->CategoryQuery->SQL().Strings(0),
                  "SELECT * FROM QA WHERE CATEGORY = '" + category + "'");
        ExpectViewsOn(m_form->QueryDataSource, m_form->CategoryQuery);
        ExpectFiveGridColumns();
        EXPECT_EQ(static_cast<std::uint32_t>(m_form->CategoryQuery->RecordCount()), EngineCount(category));
        EXPECT_GT(m_form->CategoryQuery->RecordCount(), 0);
        // Has to be checked before the loop below, which moves the query off its first record.
        EXPECT_EQ(m_form->DBPos1->Progress(), 1);
        for (TDataSet* q = m_form->CategoryQuery; !q->Eof(); q->Next()) {
            EXPECT_EQ(q->FieldByName("Category")->AsString(), category);
            EXPECT_FALSE(outside.contains(q->FieldByName("Number")->AsInteger()));
            ++shownUnderCategories;
        }
        EXPECT_EQ(WaitWindow(), nullptr);
    }
    EXPECT_EQ(shownUnderCategories + static_cast<int>(outside.size()), table->RecordCount());

    Pick("all");
    ExpectViewsOn(m_form->DataSource1, table);
    ExpectFiveGridColumns();
    EXPECT_EQ(m_form->DBPos1->MaxValue(), table->RecordCount());
    EXPECT_TRUE(m_script.Boxes().empty());
}

TEST_F(SampleCategoryFilterTest, EntryWithBlanksAndSlashGoesIntoTheStatementUnchanged)
{
    Pick("DDE / OLE");
    // Text() joins the lines of the list and may end in a line break, which trimmed() removes
    // before the comparison.
    EXPECT_EQ(m_form->CategoryQuery->SQL().Text().trimmed(), "SELECT * FROM QA WHERE CATEGORY = 'DDE / OLE'");
    EXPECT_EQ(static_cast<std::uint32_t>(m_form->CategoryQuery->RecordCount()), EngineCount("DDE / OLE"));
    EXPECT_GT(m_form->CategoryQuery->RecordCount(), 0);
    EXPECT_EQ(m_form->CategoryQuery->FieldByName("Category")->AsString(), "DDE / OLE");
}

// An apostrophe in the entry is doubled, as SQL requires inside a literal, so O'Brien stays one
// value.
TEST(CategoryStatement, WritesTheEntryAsOneLiteral)
{
    struct Case
    {
        const char* entry;
        const char* statement;
    };
    const Case cases[] = {
        {"SQL", "SELECT * FROM QA WHERE CATEGORY = 'SQL'"},
        {"DDE / OLE", "SELECT * FROM QA WHERE CATEGORY = 'DDE / OLE'"},
        {"O'Brien", "SELECT * FROM QA WHERE CATEGORY = 'O''Brien'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMainForm::CategoryStatement(c.entry), c.statement);
    }
    // The fixed words and the two quotes take 36 characters, so 300 more would make 336; the
    // statement is held to 255.
    EXPECT_EQ(TMainForm::CategoryStatement(QString(300, QLatin1Char('x'))).size(), 255);
}

TEST_F(CategoryFilterTest, WaitWindowIsShownWhileTheQueryRunsAndGoneAfterwards)
{
    bool shownDuringOpen = false;
    String label;
    // BeforeOpen runs in the middle of Pick, when the wait window has to be up already. By the
    // time Pick returns the window is gone, so the hook stores what it sees. It alone sets
    // shownDuringOpen to true, which is why the flag is reset before each later pick.
    m_form->CategoryQuery->BeforeOpen = [&](TDataSet*) {
        TWaitForm* wait = WaitWindow();
        shownDuringOpen = wait && wait->Visible() && wait->Widget()->isVisible();
        label = wait ? wait->Label2->Caption() : String();
    };
    Pick("SQL");
    EXPECT_TRUE(shownDuringOpen);
    EXPECT_EQ(label, "Please Wait");
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_EQ(m_form->CategoryQuery->RecordCount(), 2);

    // Picking the category already shown runs the query once more.
    shownDuringOpen = false;
    Pick("SQL");
    EXPECT_TRUE(shownDuringOpen);

    // "all" shows no wait window and leaves the query open on the last category.
    shownDuringOpen = false;
    Pick("all");
    EXPECT_FALSE(shownDuringOpen);
    EXPECT_TRUE(m_form->CategoryQuery->Active());
    ExpectViewsOn(m_form->DataSource1, m_form->Table1);
}

TEST_F(CategoryFilterTest, AllWhileTheTableIsShownRunsNoQueryAndKeepsTheRecord)
{
    // Two steps lead from record 10 to record 30, the third. On the first record, a pick that
    // wrongly moved the table back to its start would go unnoticed.
    m_form->Next1->Click();
    m_form->Next1->Click();
    ASSERT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 30);
    Pick("all");
    EXPECT_FALSE(m_form->CategoryQuery->Active());
    ExpectViewsOn(m_form->DataSource1, m_form->Table1);
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 30);
    EXPECT_EQ(m_form->DBPos1->Progress(), 3);

    // After a category the table is back on the record it had.
    Pick("Setup");
    // The query stands on 50 while the table behind it is still on 30.
    EXPECT_EQ(m_form->CategoryQuery->FieldByName("Number")->AsInteger(), 50);
    Pick("all");
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 30);
    EXPECT_EQ(m_form->DBPos1->Progress(), 3);
}

// A category without records is not an error: the views stay on the open query with no rows and
// blank memos, and no message box appears.
TEST_F(CategoryFilterTest, EmptyCategoryBlanksTheViewsAndDisablesEveryRecordItem)
{
    Pick("BDE");
    ExpectViewsOn(m_form->QueryDataSource, m_form->CategoryQuery);
    EXPECT_EQ(m_form->CategoryQuery->RecordCount(), 0);
    EXPECT_EQ(m_form->DBGrid2->Provider()->GridRowCount(), 0);
    EXPECT_EQ(m_form->QuestionMemo->Text(), "");
    EXPECT_EQ(m_form->AnswerMemo->Text(), "");
    EXPECT_EQ(m_form->DBPos1->MaxValue(), 0);
    // The item states are read after a press of Shift alone, here and in the other tests, which
    // gives the window a key event without typing anything.
    PressKey(Qt::Key_Shift);
    EXPECT_EQ(Items(), (RecordItems{false, false, false, false}));
    EXPECT_TRUE(m_script.Boxes().empty());
}

TEST_F(CategoryFilterTest, GaugeAndRecordItemsFollowTheQueryAfterAPick)
{
    Pick("SQL");
    EXPECT_EQ(m_form->DBPos1->Progress(), 1);
    EXPECT_EQ(m_form->DBPos1->MaxValue(), 2);
    PressKey(Qt::Key_Shift);
    // On the first of two records the first and fourth states are on; after the move to the last
    // record it is the second and third.
    EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
    m_form->Last1->Click();
    EXPECT_EQ(m_form->CategoryQuery->FieldByName("Number")->AsInteger(), 40);
    EXPECT_EQ(m_form->DBPos1->Progress(), 2);
    EXPECT_EQ(m_form->QuestionMemo->Text(), "Question 40");
    PressKey(Qt::Key_Shift);
    EXPECT_EQ(Items(), (RecordItems{false, true, true, false}));
    // The table stays where it was.
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 10);
}

TEST_F(CategoryFilterTest, TopicSearchFromACategoryReturnsToAllAndOpensTheLocateDialog)
{
    struct Case
    {
        const char* how;
        std::function<void()> search;
    };
    const Case cases[] = {
        {"button", [&] { ClickAt(*m_form->TableSearchSpeedButton, 12, 12); }},
        {"menu on the answers page",
         [&] {
             ClickTab(1);
             m_form->TopicSearch1->Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The menu case leaves the answers page in front, so each round returns to the first tab
        // before it picks.
        ClickTab(0);
        Pick("SQL");
        ASSERT_FALSE(m_form->ViewIsTable);
        // A dialog from the first round may still be among the components, so the test expects one
        // more than before and takes the new one at the old count's index.
        const int dialogsBefore = m_form->DBLocate1->ComponentCount();
        c.search();
        Pump();
        EXPECT_EQ(m_form->CategoryComboBox->Text(), "all");
        ExpectViewsOn(m_form->DataSource1, m_form->Table1);
        ASSERT_EQ(m_form->DBLocate1->ComponentCount(), dialogsBefore + 1);
        auto* dialog = dynamic_cast<TForm*>(m_form->DBLocate1->Components(dialogsBefore));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Visible());
        EXPECT_EQ(dialog->Caption(), "Locate Field Value");
    }
    EXPECT_TRUE(m_script.Boxes().empty());
}

TEST_F(CategoryFilterTest, QueryThatCannotOpenIsReportedAndLeavesTheWholeTableShown)
{
    // The alias now names a folder without a knowledge base, so the next query cannot open.
    const testsupport::TempDir empty;
    auto pointAliasAt = [](const QString& dir) {
        TAliasManager aliases(nullptr);
        aliases.DeleteAlias(QStringLiteral("Vellumar"));
        aliases.AddStandardAlias(QStringLiteral("Vellumar"), dir);
    };
    // The failure is tried from both states: with the whole table shown, and with a category
    // shown, where the views also have to leave the query.
    for (const char* before : {"all", "Print"}) {
        SCOPED_TRACE(before);
        // The alias must be valid for the pick that sets up the round, because "Print" runs a
        // query too. Only then is it pointed at the empty folder, with the box list cleared so
        // that the one box counted comes from the failing pick.
        pointAliasAt(DirText());
        Pick(before);
        m_script.Clear();
        pointAliasAt(QString::fromStdString(empty.Path().string() + "/"));
        Pick("SQL");
        ASSERT_EQ(m_script.Boxes().size(), 1u);
        EXPECT_EQ(m_script.Boxes()[0].Request.Icon, miError);
        // Only the presence of a text is checked, not its wording.
        EXPECT_FALSE(m_script.Boxes()[0].Request.Text.isEmpty());
        EXPECT_EQ(WaitWindow(), nullptr);
        EXPECT_EQ(m_form->CategoryComboBox->Text(), "all");
        ExpectViewsOn(m_form->DataSource1, m_form->Table1);
        EXPECT_EQ(m_form->DBGrid2->Provider()->GridRowCount(), 5);
        PressKey(Qt::Key_Shift);
        EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
    }
    // Once the knowledge base is reachable again the category shows as before.
    pointAliasAt(DirText());
    m_script.Clear();
    Pick("SQL");
    EXPECT_TRUE(m_script.Boxes().empty());
    ExpectViewsOn(m_form->QueryDataSource, m_form->CategoryQuery);
}

} // namespace
