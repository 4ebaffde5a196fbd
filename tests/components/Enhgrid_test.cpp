/*
 * Drives a grid panel over tables and queries in the fixture's temporary folder and reads back the
 * texts it writes into a status header. The usual path is to attach a dataset, choose the status
 * sections, move or change the dataset, and compare the header's sections with the expected texts.
 * Later tests turn to lifetime and wiring: what the panel holds after a grid, header or dataset is
 * freed, and how its own data source reaches a navigator and a grid. The form owns the components,
 * so those a test leaves alone go when the fixture deletes the form.
 */
#include "components/Enhds.h"
#include "components/Enhgrid.h"
#include "components/Nav.h"
#include "data/DBGrid.h"
#include "data/Query.h"
#include "toolkit/Header.h"

#include "EnhgridFixture.h"

#include <functional>

namespace {

// Copies the sections out in header order, so one vector comparison checks their number, order and
// texts together. A header without sections gives an empty vector.
std::vector<String> SectionTexts(const THeader& header)
{
    std::vector<String> texts;
    for (int i = 0; i < header.Sections().Count(); ++i) {
        texts.push_back(header.Sections().Strings(i));
    }
    return texts;
}

const TStatusSections kAllSections{ssTable, ssRows, ssAccess, ssState, ssEof};

// Gives each test a fresh panel with a status header at its bottom edge. A test may delete either
// one early, because the form then no longer owns it.
struct EnhancedGrid : enhgridtest::Fixture
{
    TDBEnhancedGrid* panel{nullptr};
    THeader* header{nullptr};

    EnhancedGrid()
    {
        panel = new TDBEnhancedGrid(form);
        panel->SetParent(form);
        panel->SetAlign(alClient);
        header = new THeader(form);
        header->SetParent(panel);
        header->SetAlign(alBottom);
        // Being a child of the panel is not enough: the header receives status texts only once it
        // is assigned here.
        panel->SetStatusPanel(header);
    }
};

} // namespace

// Row numbers count from 1, so First and MoveBy(4) give row 5, and Last and Prior give 119 of 120.
// BOF and EOF appear on the first and last record themselves, without a step beyond them. An empty
// table shows "Records 0" and BOF.
TEST_F(EnhancedGrid, StatusTextsFollowTheTablePosition)
{
    struct Case
    {
        const char* file;
        // Runs after the dataset and sections are set, so the move itself has to refresh the
        // header.
        std::function<void(TDataSet&)> move;
        std::vector<String> sections;
    };
    const Case cases[] = {
        {"qa.db", [](TDataSet& t) { t.First(); }, {"qa.db", "Row #1 of 120", "Read Only", "Browse", "BOF"}},
        {"qa.db",
         [](TDataSet& t) { t.First(), t.MoveBy(4); },
         {"qa.db", "Row #5 of 120", "Read Only", "Browse", ""}},
        {"qa.db",
         [](TDataSet& t) { t.Last(), t.Prior(); },
         {"qa.db", "Row #119 of 120", "Read Only", "Browse", ""}},
        {"qa.db", [](TDataSet& t) { t.Last(); }, {"qa.db", "Row #120 of 120", "Read Only", "Browse", "EOF"}},
        {"qa.db",
         [](TDataSet& t) { t.Last(), t.Next(); },
         {"qa.db", "Row #120 of 120", "Read Only", "Browse", "EOF"}},
        {"empty.db", [](TDataSet& t) { t.First(); }, {"empty.db", "Records 0", "Read Only", "Browse", "BOF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections[1].toStdString());
        TTable* table = NewTable(c.file);
        panel->SetDataset(table);
        panel->SetStatusSections(kAllSections);
        c.move(*table);
        EXPECT_EQ(SectionTexts(*header), c.sections);
        // Freed while still attached, so the next case also shows that the panel accepts a new
        // dataset after losing the old one.
        delete table;
    }
}

// Passing false to NewTable makes the table writable. With a single section chosen, the header
// holds exactly one text.
TEST_F(EnhancedGrid, AccessTextTellsAWritableTable)
{
    TTable* table = NewTable("qa.db", false);
    panel->SetDataset(table);
    panel->SetStatusSections({ssAccess});
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"Read/Write"});
}

TEST_F(EnhancedGrid, StateTextFollowsTheSourceAtTheNextDataChange)
{
    TTable* table = NewTable("qa.db", false);
    panel->SetDataset(table);
    panel->SetStatusSections({ssState});
    table->Edit();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"Edit"});
    table->Cancel();
    // The edit is cancelled first, so Insert starts from the browsing state and its text cannot be
    // a leftover of Edit.
    table->Insert();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"Insert"});
    table->Cancel();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"Browse"});
}

// One table stays attached and only the set changes, so SetStatusSections alone must rebuild the
// header. The order is always table, rows, access, state, position, and an empty set removes every
// section.
TEST_F(EnhancedGrid, SectionsKeepTheirOrderWhateverOrderTheSetWasWrittenIn)
{
    TTable* table = NewTable("qa.db");
    panel->SetDataset(table);
    struct Case
    {
        TStatusSections sections;
        std::vector<String> shown;
    };
    const Case cases[] = {
        {{ssState, ssTable}, {"qa.db", "Browse"}},
        {{ssEof, ssRows}, {"Row #1 of 120", "BOF"}},
        {{ssEof, ssState, ssAccess, ssRows, ssTable},
         {"qa.db", "Row #1 of 120", "Read Only", "Browse", "BOF"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        panel->SetStatusSections(c.sections);
        EXPECT_EQ(SectionTexts(*header), c.shown);
    }
}

TEST_F(EnhancedGrid, ClosingLeavesOneBlankSectionUntilTheNextDataChange)
{
    TTable* table = NewTable("qa.db");
    panel->SetDataset(table);
    panel->SetStatusSections(kAllSections);
    // Leaving the first row makes the two later checks distinct: the kept text says row 120, while
    // reopening starts again at row 1.
    table->Last();
    table->Close();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{" "});
    // The texts keep their last values while closed.
    EXPECT_EQ(panel->Source()->RowsText(), "Row #120 of 120");
    table->Open();
    EXPECT_EQ(SectionTexts(*header),
              (std::vector<String>{"qa.db", "Row #1 of 120", "Read Only", "Browse", "BOF"}));
}

// Attaching a closed dataset opens it. Attaching the one already held must leave its handlers as
// they are.
TEST_F(EnhancedGrid, AssigningOpensAClosedDatasetAndTheSameOneAgainChangesNothing)
{
    TTable* table = NewTable("qa.db");
    ASSERT_FALSE(table->Active());
    panel->SetDataset(table);
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(panel->Source()->DataSet(), table);

    bool ownHandlerRan = false;
    // Replaces the close handler the panel installed. If the second SetDataset installed it again,
    // this one would not run and closing would blank the header to a single space.
    table->AfterClose = [&](TDataSet*) { ownHandlerRan = true; };
    panel->SetDataset(table);
    panel->SetStatusSections({ssRows});
    table->Close();
    EXPECT_TRUE(ownHandlerRan);
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"Row #1 of 120"})
        << "the panel's hook was not put back";
}

TEST_F(EnhancedGrid, AnotherDatasetTakesOverAndTheOldOneNoLongerReachesThePanel)
{
    TTable* first = NewTable("qa.db");
    TTable* second = NewTable("empty.db");
    panel->SetDataset(first);
    panel->SetDataset(second);
    panel->SetStatusSections({ssTable});
    // The panel takes its close handler off the dataset it lets go. Otherwise closing the first
    // table would blank a header that now describes the second.
    EXPECT_FALSE(first->AfterClose);
    first->Close();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{"empty.db"});
    second->Close();
    EXPECT_EQ(SectionTexts(*header), std::vector<String>{" "});
}

// The text is the upper-cased statement after FROM, cut at WHERE, while ORDER BY stays. Trailing
// spaces count in the comparison: two where a WHERE was cut off, one otherwise. The three-line
// case shows that lines are joined with a space and that quotes around a table name are kept.
TEST_F(EnhancedGrid, QueryTextNamesWhatFollowsFrom)
{
    struct Case
    {
        std::vector<const char*> sql;
        const char* text;
    };
    const Case cases[] = {
        {{"select * from qa where category = 'SQL'"}, "Query: QA  "},
        {{"SELECT * FROM QA WHERE CATEGORY = 'Setup'"}, "Query: QA  "},
        {{"SELECT Topic", "FROM \"qa.db\"", "ORDER BY Number"}, "Query: \"QA.DB\" ORDER BY NUMBER "},
        {{"SELECT * FROM QA"}, "Query: QA "},
    };
    for (const Case& c : cases) {
        auto* query = new TQuery(form);
        query->SetDatabaseName(QString::fromStdString(dir.Path().string() + "/"));
        for (const char* line : c.sql) {
            query->SQL().Add(QString::fromLatin1(line));
        }
        // The SQL must be complete by now, because attaching a closed dataset opens it.
        panel->SetDataset(query);
        panel->SetStatusSections({ssTable, ssAccess});
        EXPECT_EQ(SectionTexts(*header), (std::vector<String>{QString::fromLatin1(c.text), "Read Only"}));
        delete query;
    }
}

TEST_F(EnhancedGrid, WithoutAStatusHeaderNothingIsComputed)
{
    // Takes back the assignment made by the fixture. The header remains a child of the panel, yet
    // the source's texts stay empty even after a move.
    panel->SetStatusPanel(nullptr);
    TTable* table = NewTable("qa.db");
    panel->SetDataset(table);
    panel->SetStatusSections(kAllSections);
    table->Last();
    EXPECT_EQ(panel->Source()->RowsText(), "");
    EXPECT_EQ(panel->Source()->TableText(), "");
}

// The panel does not own these objects through its references, so it must clear each pointer when
// its target is freed. Its inner source has to drop the table as well, or it would keep a dangling
// dataset.
TEST_F(EnhancedGrid, FreedReferencesBecomeEmpty)
{
    TTable* table = NewTable("qa.db");
    auto* grid = new TDBGrid(form);
    grid->SetParent(panel);
    panel->SetGrid(grid);
    panel->SetDataset(table);
    delete grid;
    delete header;
    delete table;
    EXPECT_EQ(panel->Grid(), nullptr);
    EXPECT_EQ(panel->StatusPanel(), nullptr);
    EXPECT_EQ(panel->Dataset(), nullptr);
    EXPECT_EQ(panel->Source()->DataSet(), nullptr);
}

TEST_F(EnhancedGrid, ADatasetOutlivingThePanelClosesWithoutIt)
{
    auto* table = NewTable("qa.db");
    panel->SetDataset(table);
    // The form owns the table, so it survives the panel. A close handler left behind would call
    // into the freed panel on the Close below.
    delete panel;
    EXPECT_FALSE(table->AfterClose);
    table->Close();
}

namespace {

// A form whose description places the panel with a heading, a navigator and a grid, as the
// main window does, and binds the grid to a source of its own.
class DescribedForm : public TForm
{
public:
    DescribedForm(TComponent* owner, TTable* table) : TForm(owner)
    {
        ApplyDescription([&] {
            SetName(QStringLiteral("DescribedForm"));
            panel = new TDBEnhancedGrid(this);
            panel->SetName(QStringLiteral("DBGrid1"));
            panel->SetParent(this);
            // Attached before any child exists, so the source cannot be handed out at this point
            // and must reach the children later in loading.
            panel->SetDataset(table);
            heading = new TPanel(this);
            heading->SetName(QStringLiteral("Panel5"));
            heading->SetParent(panel);
            navigator = new TDBNavigatorSpec(this);
            navigator->SetName(QStringLiteral("Navigator1"));
            // Parenting is the navigator's only link to the panel; no source is assigned to it
            // here.
            navigator->SetParent(panel);
            grid = new TDBGrid(this);
            grid->SetName(QStringLiteral("DBGrid2"));
            grid->SetParent(panel);
            own = new TDataSource(this);
            own->SetDataSet(table);
            // Binds the grid to a different source over the same table, so the test can see the
            // panel's source replace it.
            grid->SetDataSource(own);
            panel->SetGrid(grid);
        });
    }
    TDBEnhancedGrid* panel{};
    TPanel* heading{};
    TDBNavigatorSpec* navigator{};
    TDBGrid* grid{};
    TDataSource* own{};
};

} // namespace

TEST_F(EnhancedGrid, LoadingHandsTheSourceToTheNavigatorAndGridAndMakesNoChildren)
{
    TTable* table = NewTable("qa.db");
    auto* described = new DescribedForm(&app, table);
    // Three is the heading, navigator and grid; a higher count would mean loading had added
    // default children.
    EXPECT_EQ(described->panel->ControlCount(), 3);
    EXPECT_EQ(described->navigator->DataSource(), described->panel->Source());
    EXPECT_EQ(described->grid->DataSource(), described->panel->Source());
    EXPECT_EQ(described->panel->Grid(), described->grid);
    EXPECT_EQ(described->panel->StatusPanel(), nullptr);
    EXPECT_EQ(described->panel->Source()->DataSet(), table);
    // The table stands on the first of 120 records, so an enabled Next button shows that the
    // navigator follows live data.
    EXPECT_TRUE(described->navigator->Buttons(nbNext)->Enabled());
    delete described;
}

TEST_F(EnhancedGrid, DefaultChildrenAreNamedAfterTheirClassesAndFollowTheSource)
{
    // Occupies the first grid name. A child name is the class name without its leading T plus a
    // free number, so the next grid becomes DBGrid2 while Header1 is still free.
    auto* existing = new TDBGrid(form);
    existing->SetName(QStringLiteral("DBGrid1"));
    EXPECT_EQ(panel->UniqueChildName(QStringLiteral("TDBGrid")), "DBGrid2");
    EXPECT_EQ(panel->UniqueChildName(QStringLiteral("THeader")), "Header1");

    panel->CreateDefaultChildren();
    auto* newHeader = dynamic_cast<THeader*>(form->FindComponent(QStringLiteral("Header1")));
    auto* heading = dynamic_cast<TPanel*>(form->FindComponent(QStringLiteral("Panel1")));
    auto* navigator =
        dynamic_cast<TDBNavigatorSpec*>(form->FindComponent(QStringLiteral("DBNavigatorSpec1")));
    auto* grid = dynamic_cast<TDBGrid*>(form->FindComponent(QStringLiteral("DBGrid2")));
    // Stops the test here if a child is missing, since the pointers are dereferenced below.
    ASSERT_TRUE(newHeader && heading && navigator && grid);
    EXPECT_EQ(panel->StatusPanel(), newHeader);
    EXPECT_EQ(panel->Grid(), grid);
    EXPECT_EQ(heading->Caption(), "Database Heading");
    EXPECT_EQ(navigator->DataSource(), panel->Source());
    EXPECT_EQ(grid->DataSource(), panel->Source());
    for (TControl* child : std::vector<TControl*>{newHeader, heading, navigator, grid}) {
        EXPECT_EQ(child->Parent(), panel);
    }

    // The dataset arrives after the children were made, so they must pick it up through the source
    // they already share.
    TTable* table = NewTable("qa.db");
    panel->SetDataset(table);
    panel->SetStatusSections({ssTable, ssRows});
    testsupport::ClickAt(*navigator->Buttons(nbLast), 5, 5);
    EXPECT_EQ(SectionTexts(*newHeader), (std::vector<String>{"qa.db", "Row #120 of 120"}));
    EXPECT_EQ(grid->DataSet(), table);
}
