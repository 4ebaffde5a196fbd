/*
 * Drives a navigator bar against real tables and checks which buttons it enables, what its clicks
 * do to the dataset, and how it lays itself out. The step tables run in order on one window, so
 * each row starts from the state the row before it left. Button states are compared as a vector in
 * enum order, from first to refresh. Message boxes are answered by a script object, which also
 * records what was asked.
 */
#include "data/DBNavigator.h"
#include "data/DataMessages.h"
#include "data/DataSource.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/SpeedButton.h"

#include "DataFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

using datatest::ControlsWindow;
using datatest::DataFolder;

namespace {

using B = TDBNavigateBtn;

// Reads the buttons by casting 0 to kDBNavigatorButtonCount - 1 to the enum, so position i in the
// result is the button with enum value i. The expected lists in the tests depend on that order.
std::vector<bool> EnabledButtons(const TDBNavigator& navigator)
{
    std::vector<bool> enabled;
    for (int i = 0; i < kDBNavigatorButtonCount; ++i) {
        enabled.push_back(navigator.Buttons(static_cast<B>(i))->Enabled());
    }
    return enabled;
}

} // namespace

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
    // The window's table is read-only, so the six buttons from insert to refresh stay off
    // throughout and only the four moves change. At the first record first and prior are off; at
    // the last one next and last are off.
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
             // The preceding step closed the table, which is needed because an open table refuses
             // a new name. With no records both ends are reached at once, so no move is enabled.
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

TEST(DBNavigator, EditsAWritableTableAndDeletesOnlyWhenConfirmed)
{
    DataFolder folder;
    ControlsWindow w(false);
    w.navigator->SetDataSource(w.source);
    TDialogScript script;
    // first prior next last insert delete edit post cancel refresh
    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        int RecordCount;
        std::vector<bool> Enabled;
    };
    // With a writable table, edit turns itself off and post and cancel on; posting reverses that.
    // The count before each list is the number of records expected after the step.
    const Step steps[] = {
        {"browsing", [] {}, 5, {false, false, true, true, true, true, true, false, false, true}},
        {"edit",
         [&] { w.navigator->Buttons(B::nbEdit)->Click(); },
         5,
         {false, false, true, true, true, true, false, true, true, true}},
        // A post or delete reads the records afresh, which leaves the dataset off its ends.
        {"post",
         [&] {
             // Assigning a field works here because the preceding step's click put the table into
             // edit state.
             w.table->FieldByName("Topic")->SetAsString("Edited");
             w.navigator->Buttons(B::nbPost)->Click();
         },
         5,
         {true, true, true, true, true, true, true, false, false, true}},
        {"delete cancelled",
         [&] {
             // The answer is queued before the click, since the question is asked and answered
             // while Click() runs.
             script.AnswerBox(IDCANCEL);
             w.navigator->Buttons(B::nbDelete)->Click();
         },
         5,
         {true, true, true, true, true, true, true, false, false, true}},
        {"delete confirmed",
         [&] {
             script.AnswerBox(IDOK);
             w.navigator->Buttons(B::nbDelete)->Click();
         },
         4,
         {true, true, true, true, true, true, true, false, false, true}},
        {"delete unasked",
         [&] {
             // No answer is queued for this delete; the count of two boxes after the loop shows
             // that no third question was asked.
             w.navigator->SetConfirmDelete(false);
             w.navigator->Buttons(B::nbDelete)->Click();
         },
         3,
         {true, true, true, true, true, true, true, false, false, true}},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(w.table->RecordCount(), step.RecordCount) << step.Name;
        EXPECT_EQ(EnabledButtons(*w.navigator), step.Enabled) << step.Name;
    }
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, String::fromUtf8(datamessages::kDeleteRecordQuestion));
    EXPECT_EQ(script.Boxes()[0].Request.Icon, miQuestion);
    EXPECT_EQ(script.Boxes()[0].Request.Buttons, (std::vector<int>{IDOK, IDCANCEL}));
    // The confirmed delete removed record 10 and the unasked one record 20, each time moving on to
    // the following record, so 30 is current.
    EXPECT_EQ(w.table->FieldByName("Number")->AsInteger(), 30);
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
    // The cases run on from record 1: next to 2, last to 5, prior to 4, first to 1, and a prior
    // that cannot move but still leaves Bof set.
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
    // Five clicks are reported for five cases, so the click that moved nothing is reported too.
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
    // The second cell starts one pixel inside the first one's 25, at 24.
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
    // Four buttons of 27 pixels that share three borders fill the bar: 4 * 27 - 3 = 105. Each one
    // therefore starts 26 pixels after its neighbour.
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
    // The list holds four hints, for positions 0 to 3, so the insert button keeps its default
    // text.
    EXPECT_EQ(nav.Buttons(B::nbInsert)->Hint(), String::fromUtf8(datamessages::kInsertRecord));
    // Fewer pixels than the buttons need: the bar grows to the minimum.
    nav.SetBounds(0, 0, 10, 5);
    // The minimum for four visible buttons is 77 pixels; hidden buttons add nothing to it.
    EXPECT_EQ(nav.Width(), 4 * 19 + 1);
    EXPECT_EQ(nav.Height(), 18);
}
