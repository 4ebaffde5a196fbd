/*
 * Exercises the data-aware memo and navigator against real table files, plus the pure layout
 * function that sizes the navigator's buttons. Most tests make a temporary data folder, build a
 * ControlsWindow on it, then move, edit or close the table and check that the controls followed
 * through the shared data source. Navigation tests are written as tables of steps whose expected
 * state builds on the step before, so their order matters. Records are numbered 10 to 50 in tens,
 * with answers such as "Answer 10", which lets a text identify its record.
 */
#include "data/DBMemo.h"
#include "data/DBNavigator.h"
#include "data/DataMessages.h"
#include "data/DataSource.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/NavigatorButtons.h"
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

using datatest::DataFolder;

namespace {

// A form with a table, a data source, a memo on field "A" and a navigator, all created with the
// form as owner, and the form itself with the member owner. The navigator gets no data source
// here; tests that need one bind it themselves. Tables are read-only unless a test passes false.
struct ControlsWindow
{
    explicit ControlsWindow(bool readOnly = true)
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 600, 300);
        table = new TTable(form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        // Ordering by Number fixes the record order, so the tests can expect record 10 first and
        // 50 last.
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(readOnly);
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
        // Opened last, once the memo is bound and the form shown, so the memo receives its first
        // text through the data source's notification and not from its own setup.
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

// Reads the enabled state of each button by its enum value, so position i in the result is button
// i. The expected vectors in the tests depend on this order: first, prior, next, last, insert,
// delete, edit, post, cancel, refresh.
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
    // Declared before the window and therefore destroyed after it, so the table is gone before the
    // folder that holds its files. The other tests keep the same order.
    DataFolder folder;
    ControlsWindow w;
    int changes = 0;
    // Attached after the window has opened its table, so the text set by opening is not counted.
    // The single Next below must then raise exactly one change.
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
    // "Answer " takes seven characters, so a selection from offset 7 with length 2 covers the "50"
    // of "Answer 50".
    w.memo->SetSelStart(7);
    w.memo->SetSelLength(2);
    EXPECT_EQ(w.memo->SelText(), "50");
    w.memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "50");

    // Rebinding to another field while the table is open shows that field of the current record at
    // once, with no move needed.
    w.memo->SetDataField("Q");
    EXPECT_EQ(w.memo->Text(), "Question 50");
    // Written as try and catch because the message text is checked too; ADD_FAILURE is reached
    // when no exception comes.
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

TEST(DBMemo, TypingEditsAWritableTableAndPostingWritesTheText)
{
    DataFolder folder;
    ControlsWindow w(false);
    // The cast makes the call go through TCustomMemo, so it asks the edit control whether it
    // accepts input. With a writable table the answer is no longer read-only.
    EXPECT_FALSE(static_cast<const TCustomMemo*>(w.memo)->ReadOnly());
    // Keys go to the focused control of the active window.
    w.form->Widget()->activateWindow();
    QApplication::processEvents();
    w.memo->SetFocus();
    // Stops the test if the memo did not get the focus, since the key steps below rest on it.
    ASSERT_EQ(QApplication::focusWidget(), w.memo->Widget());
    // Puts the caret after the last character, so the typed "s" is appended and gives "Answer
    // 10s".
    w.memo->SetSelStart(w.memo->Text().size());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    // sendEvent delivers the key before it returns, so the state can be checked on the next line.
    // No call to Edit is made: the keystroke itself must put the table into edit.
    QApplication::sendEvent(w.memo->Widget(), &press);
    EXPECT_EQ(w.table->State(), dsEdit);
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
    // Nothing has assigned the field by hand, so the posted value must come from the memo, which
    // hands over its text as part of posting.
    w.table->Post();
    EXPECT_EQ(w.table->State(), dsBrowse);
    EXPECT_EQ(w.table->FieldByName("A")->AsString(), "Answer 10s");
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
    // Escape drops what was typed since; the dataset stays in edit until cancelled.
    QKeyEvent more(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(w.memo->Widget(), &more);
    EXPECT_EQ(w.memo->Text(), "Answer 10sx");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
    QApplication::sendEvent(w.memo->Widget(), &escape);
    // Back to the posted "Answer 10s" and not to the "Answer 10" the record began with: the post
    // made the longer text the field's value.
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
    EXPECT_EQ(w.table->State(), dsEdit);
    w.table->Cancel();
    EXPECT_EQ(w.table->State(), dsBrowse);
}

// A layout change (a field hidden, a label renamed) keeps what is being typed; a memo still
// waiting for its text shows the new label.
TEST(DBMemo, LayoutChangesKeepTheTypedTextAndRenameTheWaitingLabel)
{
    DataFolder folder;
    ControlsWindow w(false);
    w.form->Widget()->activateWindow();
    QApplication::processEvents();
    w.memo->SetFocus();
    w.memo->SetSelStart(w.memo->Text().size());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    QApplication::sendEvent(w.memo->Widget(), &press);
    ASSERT_EQ(w.table->State(), dsEdit);
    // Hiding another field sends a layout change while the "s" is still unposted. If the memo
    // reloaded from the field here, the text would fall back to "Answer 10" and the post below
    // would write that.
    w.table->FieldByName("Topic")->SetVisible(false);
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
    w.table->Post();
    EXPECT_EQ(w.table->FieldByName("A")->AsString(), "Answer 10s");

    // With automatic display off, moving to a record shows the field's label in parentheses
    // instead of its text. The label starts out as the field name, hence "(A)", and becomes
    // "(Answer)" once the label is changed.
    w.memo->SetAutoDisplay(false);
    w.table->Next();
    EXPECT_EQ(w.memo->Text(), "(A)");
    w.table->FieldByName("A")->SetDisplayLabel("Answer");
    EXPECT_EQ(w.memo->Text(), "(Answer)");
}

TEST(DBMemo, FollowsAnotherSourceAndWaitsWithoutAutoDisplay)
{
    DataFolder folder;
    ControlsWindow w;
    auto* query = new TQuery(w.form);
    query->SetDatabaseName(datatest::kAlias);
    // Selects records 20 and 40, so the memo's texts differ from what the table, still on record
    // 10, would give.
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
    // An open query without records leaves the memo empty, although its field exists.
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'Nothing'");
    query->Open();
    EXPECT_EQ(w.memo->Text(), "");

    // The table has not moved while the memo was bound to the query, so Next goes from record 10
    // to 20. LoadMemo then fetches the text that the placeholder stands for.
    w.memo->SetDataSource(w.source);
    w.memo->SetAutoDisplay(false);
    w.table->Next();
    EXPECT_EQ(w.memo->Text(), "(A)");
    w.memo->LoadMemo();
    EXPECT_EQ(w.memo->Text(), "Answer 20");
    // The memo has to drop its reference when the source is destroyed, or it would go on pointing
    // at freed memory.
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
    // The table is read-only, so the last six flags stay false throughout, refresh included. First
    // and prior go off at the start of the table, next and last at its end. Disabling the bar
    // turns off all ten, and enabling it again restores the state for the current position.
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
             // The step before closed the table, which allows another file name to be set. An
             // empty table is at both ends at once, so no move is possible.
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
    // One record position runs through the whole list: edit and post stay on record 10, the
    // cancelled delete leaves it, and the two real deletes remove 10 and then 20. RecordCount goes
    // 5, 4, 3 accordingly.
    const Step steps[] = {
        {"browsing", [] {}, 5, {false, false, true, true, true, true, true, false, false, true}},
        {"edit",
         [&] { w.navigator->Buttons(B::nbEdit)->Click(); },
         5,
         {false, false, true, true, true, true, false, true, true, true}},
        // A post or delete reads the records afresh, which leaves the dataset off its ends.
        {"post",
         [&] {
             w.table->FieldByName("Topic")->SetAsString("Edited");
             w.navigator->Buttons(B::nbPost)->Click();
         },
         5,
         {true, true, true, true, true, true, true, false, false, true}},
        {"delete cancelled",
         [&] {
             // The answer is set up before the click, because the question comes up while Click is
             // still running.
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
    // Two boxes for three delete clicks: the last one ran with confirmation switched off. The
    // count is asserted because the entries are indexed next.
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, String::fromUtf8(datamessages::kDeleteRecordQuestion));
    EXPECT_EQ(script.Boxes()[0].Request.Icon, miQuestion);
    EXPECT_EQ(script.Boxes()[0].Request.Buttons, (std::vector<int>{IDOK, IDCANCEL}));
    // With records 10 and 20 deleted, the dataset stands on the record that followed them.
    EXPECT_EQ(w.table->FieldByName("Number")->AsInteger(), 30);
}

TEST(NavigatorButtons, FitTheirBarLikeThePlatformsNavigator)
{
    // Width and Height are the size asked for; the fitted values are what the function leaves in
    // them. Lefts and Widths list visible buttons in order, skipping hidden ones.
    struct Case
    {
        const char* Name;
        std::vector<bool> Visible;
        bool Aligned;
        int Width, Height;
        int FittedWidth, FittedHeight, CellWidth;
        std::vector<int> Lefts, Widths; // of the visible buttons
    };
    const std::vector<bool> all(14, true);
    // Neighbours share one pixel, so n buttons of width w need n * (w - 1) + 1 pixels: 14 * 19 + 1
    // = 267, which is more than the 241 asked for. In the aligned case 499 / 14 gives 35 with 9
    // left over, so a cell is 36 wide and nine of them get 37; the last ends at 463 + 37 = 500.
    const Case cases[] = {
        {"fourteen unaligned",
         all,
         false,
         241,
         25,
         267,
         25,
         20,
         {0, 19, 38, 57, 76, 95, 114, 133, 152, 171, 190, 209, 228, 247},
         std::vector<int>(14, 20)},
        {"none visible keeps one cell", std::vector<bool>(14, false), false, 241, 25, 241, 25, 241, {}, {}},
        // Nine spare pixels, one each to nine of the fourteen buttons, spread evenly.
        {"fourteen aligned in 500",
         all,
         true,
         500,
         25,
         500,
         25,
         36,
         {0, 36, 71, 107, 143, 178, 214, 249, 285, 321, 356, 392, 428, 463},
         {37, 36, 37, 37, 36, 37, 36, 37, 37, 36, 37, 37, 36, 37}},
        {"too small grows to the minimum", {true, false, true}, false, 10, 5, 39, 18, 20, {0, 19}, {20, 20}},
    };
    for (const Case& c : cases) {
        int width = c.Width;
        int height = c.Height;
        // The 20 and 18 are the smallest button width and bar height. Width and height are passed
        // as variables because the function may enlarge them, as from 10 by 5 to 39 by 18.
        const TNavigatorLayout layout = FitNavigatorButtons(c.Visible, c.Aligned, 20, 18, width, height);
        EXPECT_EQ(width, c.FittedWidth) << c.Name;
        EXPECT_EQ(height, c.FittedHeight) << c.Name;
        EXPECT_EQ(layout.CellWidth, c.CellWidth) << c.Name;
        std::vector<int> lefts;
        std::vector<int> widths;
        // Cells has an entry for each button, hidden ones included, so it is indexed by the
        // button's position and filtered by Visible here.
        for (std::size_t i = 0; i < c.Visible.size(); ++i) {
            if (c.Visible[i]) {
                lefts.push_back(layout.Cells[i].Left);
                widths.push_back(layout.Cells[i].Width);
            }
        }
        EXPECT_EQ(lefts, c.Lefts) << c.Name;
        EXPECT_EQ(widths, c.Widths) << c.Name;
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
    // Each click starts where the one before ended. The last Prior is pressed on record 1 and
    // stays there with Bof set.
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
    // Five clicks, five reports: the Prior that could not move the dataset counts as well.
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
    // 105 pixels hold four cells exactly: 104 / 4 = 26 between left edges, and a width of 27 with
    // the shared pixel, so the last button ends at 78 + 27 = 105.
    nav.SetBounds(257, 8, 105, 25);
    TStringList hints;
    for (const char* hint : {"First Record", "Prior Record", "Next Record", "Last Record"}) {
        hints.Add(hint);
    }
    // Hints are matched to buttons by position. The list has four entries, so the insert button,
    // fifth in order, keeps its built-in hint.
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
