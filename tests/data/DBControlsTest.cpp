#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/DataMessages.h"
#include "data/DataSource.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/Form.h"
#include "toolkit/SpeedButton.h"

#include "DataFixture.h"

#include <QApplication>
#include <QClipboard>

using datatest::DataFolder;

namespace {

struct ControlsWindow
{
    ControlsWindow()
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 600, 300);
        table = new TTable(form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(true);
        source = new TDataSource(form);
        source->SetDataSet(table);
        memo = new TDBMemo(form);
        memo->SetParent(form);
        memo->SetBounds(0, 40, 300, 100);
        memo->SetDataSource(source);
        memo->SetDataField("A");
        navigator = new TDBNavigator(form);
        navigator->SetParent(form);
        form->Show();
        table->Open();
    }

    TComponent owner{nullptr};
    TForm* form;
    TTable* table;
    TDataSource* source;
    TDBMemo* memo;
    TDBNavigator* navigator;
};

using B = TDBNavigateBtn;

std::vector<bool> EnabledButtons(const TDBNavigator& navigator)
{
    std::vector<bool> enabled;
    for (int i = 0; i < kDBNavigatorButtonCount; ++i) {
        enabled.push_back(navigator.Buttons(static_cast<B>(i))->Enabled());
    }
    return enabled;
}

} // namespace

TEST(DBMemo, ShowsItsFieldOfTheCurrentRecordReadOnly)
{
    DataFolder folder;
    ControlsWindow w;
    int changes = 0;
    w.memo->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(w.memo->Text(), "Answer 10");
    EXPECT_EQ(w.memo->Field(), w.table->FieldByName("A"));
    w.table->Next();
    EXPECT_EQ(w.memo->Text(), "Answer 20");
    EXPECT_EQ(changes, 1);
    w.table->Last();
    EXPECT_EQ(w.memo->Text(), "Answer 50");
    // Read-only, but the text can be selected and copied.
    EXPECT_TRUE(static_cast<const TCustomMemo*>(w.memo)->ReadOnly());
    w.memo->SetSelStart(7);
    w.memo->SetSelLength(2);
    EXPECT_EQ(w.memo->SelText(), "50");
    w.memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "50");

    w.memo->SetDataField("Q");
    EXPECT_EQ(w.memo->Text(), "Question 50");
    try {
        w.memo->SetDataField("Nowhere");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'Nowhere' nicht gefunden");
    }
    w.table->Close();
    EXPECT_EQ(w.memo->Text(), "");
    EXPECT_EQ(w.memo->Field(), nullptr);
}

TEST(DBMemo, FollowsAnotherSourceAndWaitsWithoutAutoDisplay)
{
    DataFolder folder;
    ControlsWindow w;
    auto* query = new TQuery(w.form);
    query->SetDatabaseName(datatest::kAlias);
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    auto* querySource = new TDataSource(w.form);
    querySource->SetDataSet(query);
    query->Open();
    w.memo->SetDataSource(querySource);
    EXPECT_EQ(w.memo->Text(), "Answer 20");
    query->Next();
    EXPECT_EQ(w.memo->Text(), "Answer 40");

    query->Close();
    query->SQL().Clear();
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'Nothing'");
    query->Open();
    EXPECT_EQ(w.memo->Text(), "");

    w.memo->SetDataSource(w.source);
    w.memo->SetAutoDisplay(false);
    w.table->Next();
    EXPECT_EQ(w.memo->Text(), "(A)");
    w.memo->LoadMemo();
    EXPECT_EQ(w.memo->Text(), "Answer 20");
    delete w.source;
    EXPECT_EQ(w.memo->DataSource(), nullptr);
}

TEST(DBNavigator, EnablesItsButtonsFromTheDataSource)
{
    DataFolder folder;
    ControlsWindow w;
    w.navigator->SetDataSource(w.source);
    // first prior next last insert delete edit post cancel refresh
    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        std::vector<bool> Enabled;
    };
    const Step steps[] = {
        {"open at the start", [] {}, {false, false, true, true, false, false, false, false, false, false}},
        {"next",
         [&] { w.table->Next(); },
         {true, true, true, true, false, false, false, false, false, false}},
        {"last",
         [&] { w.table->Last(); },
         {true, true, false, false, false, false, false, false, false, false}},
        {"disabled bar", [&] { w.navigator->SetEnabled(false); }, std::vector<bool>(10, false)},
        {"enabled again",
         [&] { w.navigator->SetEnabled(true); },
         {true, true, false, false, false, false, false, false, false, false}},
        {"closed", [&] { w.table->Close(); }, std::vector<bool>(10, false)},
        {"empty table",
         [&] {
             w.table->SetTableName("empty.db");
             w.table->Open();
         },
         std::vector<bool>(10, false)},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(EnabledButtons(*w.navigator), step.Enabled) << step.Name;
    }
}

TEST(DBNavigator, ButtonsMoveTheDatasetAndReportTheClick)
{
    DataFolder folder;
    ControlsWindow w;
    w.navigator->SetDataSource(w.source);
    std::vector<B> clicked;
    w.navigator->OnClick = [&](TObject*, B button) { clicked.push_back(button); };
    struct Case
    {
        B Button;
        int RecNo;
        bool Bof;
        bool Eof;
    };
    const Case cases[] = {
        {B::nbNext, 2, false, false}, {B::nbLast, 5, false, true},  {B::nbPrior, 4, false, false},
        {B::nbFirst, 1, true, false}, {B::nbPrior, 1, true, false},
    };
    for (const Case& c : cases) {
        w.navigator->Buttons(c.Button)->Click();
        EXPECT_EQ(w.table->RecNo(), c.RecNo);
        EXPECT_EQ(w.table->Bof(), c.Bof);
        EXPECT_EQ(w.table->Eof(), c.Eof);
    }
    EXPECT_EQ(clicked.size(), std::size(cases));
    EXPECT_EQ(clicked.front(), B::nbNext);
    // Editing a read-only table is refused with the platform's error.
    EXPECT_THROW(w.navigator->BtnClick(B::nbEdit), EDatabaseError);
}

TEST(DBNavigator, FitsItsVisibleButtonsWithTheirHints)
{
    DataFolder folder;
    ControlsWindow w;
    TDBNavigator& nav = *w.navigator;
    // A new bar asks for 241 pixels: ten cells of 25, neighbours overlapping by one.
    EXPECT_EQ(nav.Width(), 241);
    EXPECT_EQ(nav.Buttons(B::nbPrior)->Left(), 24);
    EXPECT_EQ(nav.Buttons(B::nbFirst)->Hint(), String::fromUtf8(datamessages::kFirstRecord));
    EXPECT_EQ(nav.Buttons(B::nbRefresh)->Hint(), String::fromUtf8(datamessages::kRefreshRecord));

    nav.SetVisibleButtons(TDBButtonSet{B::nbFirst, B::nbPrior, B::nbNext, B::nbLast});
    nav.SetBounds(257, 8, 105, 25);
    TStringList hints;
    for (const char* hint : {"First Record", "Prior Record", "Next Record", "Last Record"}) {
        hints.Add(hint);
    }
    nav.SetHints(hints);
    EXPECT_EQ(nav.Width(), 105);
    const int lefts[] = {0, 26, 52, 78};
    for (int i = 0; i < 4; ++i) {
        TSpeedButton* button = nav.Buttons(static_cast<B>(i));
        EXPECT_TRUE(button->Visible());
        EXPECT_EQ(button->Left(), lefts[i]);
        EXPECT_EQ(button->Width(), 27);
        EXPECT_EQ(button->Height(), 25);
        EXPECT_EQ(button->Hint(), hints.Strings(i));
    }
    EXPECT_FALSE(nav.Buttons(B::nbInsert)->Visible());
    EXPECT_EQ(nav.Buttons(B::nbInsert)->Hint(), String::fromUtf8(datamessages::kInsertRecord));
    // Fewer pixels than the buttons need: the bar grows to the minimum.
    nav.SetBounds(0, 0, 10, 5);
    EXPECT_EQ(nav.Width(), 4 * 19 + 1);
    EXPECT_EQ(nav.Height(), 18);
}
