/*
 * Drives a database navigator bar against real table files and checks what the user would see and
 * what ends up in the file. A test binds the bar to a table through a data source, then acts by
 * mouse, by keyboard or by calling HandleButton directly, which also reaches buttons that are
 * disabled. Results are read from the pattern of enabled buttons, the table's record number, the
 * recorded message boxes and the records in the file. Many tables of steps are cumulative: a step
 * starts from the record, mark and editing state the step before it left, so their order matters.
 */
#include "components/Nav.h"
#include "data/DataMessages.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Edit.h"
#include "toolkit/Timer.h"

#include "EnhgridFixture.h"

#include <functional>
#include <string>
#include <vector>

using enhgridtest::kRecordCount;

#include <QImage>

namespace {

// Adds a bar to the form of the base fixture. The bar starts without a data source, so a test that
// needs records calls Bind first.
struct Navigator : enhgridtest::Fixture
{
    TDBNavigatorSpec* bar{nullptr};

    Navigator()
    {
        bar = new TDBNavigatorSpec(form);
        bar->SetParent(form);
        bar->SetLeft(10);
        bar->SetTop(10);
    }

    // The enabled buttons as a string, one letter per button in bar order: x enabled, . not.
    std::string Enabled() const
    {
        std::string states;
        for (int i = 0; i < kNavButtonCount; ++i) {
            states += bar->Buttons(static_cast<TNavigateBtn>(i))->Enabled() ? 'x' : '.';
        }
        return states;
    }

    // The source is attached while the table is still closed, so the bar also has to take up the
    // opening itself. The table is returned so that creating and binding fit in one expression.
    TTable* Bind(TTable* table)
    {
        bar->SetDataSource(NewSource(table));
        table->Open();
        return table;
    }

    // A mouse click at a point inside the button, so focus, the enabled state and the click event
    // take part as they do for a user.
    void Click(TNavigateBtn button) { testsupport::ClickAt(*bar->Buttons(button), 5, 5); }
    // Keys go to the bar's own widget, not to a button, because the bar keeps the focus and tracks
    // the focused button by index.
    void Key(int qtKey) { testsupport::SendKey(bar->Widget(), qtKey); }
};

} // namespace

// Neighbours share one pixel column, so fourteen cells of 20 need 14 * 20 - 13 = 267 pixels. A
// button starts 19 pixels after the one before it; the last starts at 247 and ends at 267.
TEST_F(Navigator, NewBarFitsFourteenButtonsOverlappingByOnePixel)
{
    EXPECT_EQ(bar->Width(), 267);
    EXPECT_EQ(bar->Height(), 25);
    EXPECT_EQ(bar->CellWidth(), 20);
    EXPECT_EQ(bar->Jump(), 50);
    EXPECT_TRUE(bar->ConfirmDelete());
    EXPECT_TRUE(bar->ShowHint());
    EXPECT_EQ(bar->FocusedIndex(), nbFirst);
    EXPECT_FALSE(bar->SavedBookmark().Assigned());
    for (int i = 0; i < kNavButtonCount; ++i) {
        const TNavButton* button = bar->Buttons(static_cast<TNavigateBtn>(i));
        EXPECT_EQ(button->BoundsRect(), Bounds(i * 19, 0, 20, 25)) << i;
        EXPECT_EQ(button->ButtonKind(), static_cast<TNavigateBtn>(i));
        EXPECT_EQ(button->NumGlyphs(), 2);
        // Holding the mouse down repeats just for the single-step buttons; the other twelve act
        // once per click.
        EXPECT_EQ(button->AutoRepeat(), i == nbPrior || i == nbNext) << i;
    }
}

TEST_F(Navigator, GlyphsAreTwoImageStripsWithTheirGroundTransparent)
{
    const char* kinds[] = {"FIRST",  "RW",   "PRIOR", "NEXT",   "FF",      "LAST", "INSERT",
                           "DELETE", "EDIT", "POST",  "CANCEL", "REFRESH", "MARK", "GOTO"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        TBitmap glyph;
        glyph.LoadFromResourceName(QStringLiteral("dbx_") + QString::fromLatin1(kind));
        // A strip holds the normal and the disabled image side by side, so the width is twice that
        // of one image: 10 pixels for the single-step arrows, 14 for the others.
        const bool narrow = QString::fromLatin1(kind) == "PRIOR" || QString::fromLatin1(kind) == "NEXT";
        EXPECT_EQ(glyph.Width(), narrow ? 20 : 28);
        EXPECT_EQ(glyph.Height(), 13);
        EXPECT_EQ(glyph.TransparentColor(), QString::fromLatin1(kind) == "GOTO" ? clSilver : clOlive);
        // The disabled image shows a shape too, and differs from the normal one.
        const QImage image = glyph.Image();
        const int half = glyph.Width() / 2;
        EXPECT_NE(image.copy(0, 0, half, 13), image.copy(half, 0, half, 13));
    }
}

TEST_F(Navigator, HintsComeFromTheListAndFallBackToTheStandardOnes)
{
    EXPECT_EQ(bar->Buttons(nbFirst)->Hint(), "Beggining of file");
    EXPECT_EQ(bar->Buttons(nbGoto)->Hint(), "Goto Bookmark");
    TStringList hints;
    // Fifteen entries for fourteen buttons: the list keeps the surplus one, but no button shows
    // it. Blank entries stand at the positions that should fall back to a standard hint.
    for (const char* text : {"", "Back", "", "", "", "", "", "", "", "", "", "", "", "", "Beyond"}) {
        hints.Add(QString::fromLatin1(text));
    }
    bar->SetHints(hints);
    EXPECT_EQ(bar->Hints().Count(), 15);
    EXPECT_EQ(bar->Buttons(nbFirst)->Hint(), QString::fromUtf8(datamessages::kFirstRecord));
    EXPECT_EQ(bar->Buttons(nbRW)->Hint(), "Back");
    EXPECT_EQ(bar->Buttons(nbNext)->Hint(), QString::fromUtf8(datamessages::kNextRecord));
    // The blank entry stays blank here: unlike the first and next buttons, the jump and go-to
    // buttons get no standard text in its place.
    EXPECT_EQ(bar->Buttons(nbFF)->Hint(), "");
    EXPECT_EQ(bar->Buttons(nbGoto)->Hint(), "");
}

TEST_F(Navigator, LayoutSpreadsSparePixelsAndParksHiddenButtonsOutside)
{
    // A bar that is not aligned keeps its width; fewer buttons get wider cells.
    bar->SetVisibleButtons({});
    // With no visible button the width is divided as if there were one, giving a cell of 267.
    // Hidden buttons are parked at 268, one pixel past the bar's width, where they cannot be seen
    // or clicked.
    EXPECT_EQ(bar->Width(), 267);
    for (int i = 0; i < kNavButtonCount; ++i) {
        EXPECT_EQ(bar->Buttons(static_cast<TNavigateBtn>(i))->BoundsRect(), Bounds(268, 0, 267, 25)) << i;
    }

    bar->SetVisibleButtons({nbPrior, nbNext});
    // Two cells sharing one pixel must cover 267, so a cell is (267 + 1) / 2 = 134, and the second
    // button starts at 133.
    EXPECT_EQ(bar->CellWidth(), 134);
    EXPECT_EQ(bar->Buttons(nbPrior)->BoundsRect(), Bounds(0, 0, 134, 25));
    EXPECT_EQ(bar->Buttons(nbNext)->BoundsRect(), Bounds(133, 0, 134, 25));
    EXPECT_EQ(bar->Buttons(nbFirst)->Left(), 268);

    bar->SetVisibleButtons(TDBNavigatorSpec::kAllButtons);
    auto* holder = new TPanel(form);
    holder->SetParent(form);
    // Without a bevel the holder leaves its full 500 pixels to the aligned bar, which the figures
    // below depend on.
    holder->SetBevelOuter(bvNone);
    holder->SetBounds(0, 100, 500, 40);
    bar->SetParent(holder);
    bar->SetAlign(alTop);
    EXPECT_EQ(bar->Width(), 500);
    // Fourteen cells with thirteen shared pixels have 500 + 13 = 513 to fill. Dividing by 14 gives
    // 36 with 9 left over, and those 9 pixels are handed out by widening buttons.
    EXPECT_EQ(bar->CellWidth(), 36);
    int widened = 0;
    int right = 0;
    for (int i = 0; i < kNavButtonCount; ++i) {
        const TNavButton* button = bar->Buttons(static_cast<TNavigateBtn>(i));
        // A button begins on the last pixel column of its left neighbour, however wide that one
        // became. The zero in right marks the first button, which has no neighbour.
        EXPECT_EQ(button->Left(), right == 0 ? 0 : right - 1) << i;
        widened += button->Width() - 36;
        right = button->Left() + button->Width();
    }
    EXPECT_EQ(widened, 9);
    EXPECT_EQ(right, 500);
}

// Insert, delete, edit, post and cancel stay off throughout because the table cannot be modified.
// The backward group is off on the first record and the forward group on the last. Go-to is off
// because no mark was set.
TEST_F(Navigator, ButtonsFollowThePositionOfAReadOnlyTable)
{
    EXPECT_EQ(Enabled(), "xxxxxxxxxxxxxx") << "a new bar starts with its buttons enabled";
    TTable* table = Bind(NewTable("qa.db"));
    struct Case
    {
        std::function<void()> move;
        const char* enabled;
    };
    //                        F R P N F L I D E P C R M G
    const Case cases[] = {
        {[&] { table->First(); }, "...xxx.....xx."},
        {[&] { table->MoveBy(3); }, "xxxxxx.....xx."},
        {[&] { table->Last(); }, "xxx........xx."},
    };
    for (const Case& c : cases) {
        c.move();
        EXPECT_EQ(Enabled(), c.enabled);
    }
    table->Close();
    EXPECT_EQ(Enabled(), "..............");
}

TEST_F(Navigator, ButtonsOnAnEmptyWritableTableAndOnAQuery)
{
    // The second argument asks for a writable table. Without records there is nowhere to move and
    // nothing to delete, yet insert and edit are both offered.
    Bind(NewTable("empty.db", false));
    //                   F R P N F L I D E P C R M G
    EXPECT_EQ(Enabled(), "......x.x..xx.");

    auto* query = new TQuery(form);
    query->SetDatabaseName(QString::fromStdString(dir.Path().string() + "/"));
    query->SQL().Add(QStringLiteral("SELECT * FROM QA WHERE CATEGORY = 'SQL'"));
    // The bar moves from the table to the query, so the states must now follow the new source. The
    // result set cannot be edited, and refresh is off for it as well.
    bar->SetDataSource(NewSource(query));
    query->Open();
    EXPECT_EQ(Enabled(), "...xxx......x.");
}

// The steps form one session on a writable table. While a record is being edited or inserted, post
// and cancel come on and edit goes off. Mark and go-to go off as well, although a mark already
// exists, and return once the change is posted or cancelled.
TEST_F(Navigator, EditingButtonsEditTheFileAndFollowTheEditingState)
{
    TTable* table = Bind(NewTable("qa.db", false));
    ASSERT_TRUE(table->CanModify());
    // Two steps from record 1 lead to record 3, the one with number 30. It has neighbours on both
    // sides, so the movement buttons are on from the start.
    table->MoveBy(2);
    TField* number = table->FieldByName(QStringLiteral("Number"));
    TField* topic = table->FieldByName(QStringLiteral("Topic"));
    struct Step
    {
        const char* name;
        std::function<void()> act;
        TDataSetState state;
        int recNo;
        const char* current;
        const char* enabled;
    };
    //                                                                            F R P N F L I D E P C R M G
    const Step steps[] = {
        {"browsing", [] {}, dsBrowse, 3, "30 Topic 3", "xxxxxxxxx..xx."},
        {"mark", [&] { Click(nbMark); }, dsBrowse, 3, "30 Topic 3", "xxxxxxxxx..xxx"},
        {"edit",
         [&] {
             Click(nbEdit);
             topic->SetAsString(QStringLiteral("Never posted"));
         },
         dsEdit, 3, "30 Never posted", "xxxxxxxx.xxx.."},
        {"cancel", [&] { Click(nbCancel); }, dsBrowse, 3, "30 Topic 3", "xxxxxxxxx..xxx"},
        {"insert",
         [&] {
             Click(nbInsert);
             number->SetAsInteger(5);
             topic->SetAsString(QStringLiteral("Inserted"));
         },
         dsInsert, 3, "5 Inserted", "xxxxxxxx.xxx.."},
        // The new record takes its place in the index order and stays the active one.
        {"post the insert", [&] { Click(nbPost); }, dsBrowse, 1, "5 Inserted", "xxxxxxxxx..xxx"},
        {"edit and post",
         [&] {
             Click(nbEdit);
             topic->SetAsString(QStringLiteral("Edited"));
             Click(nbPost);
         },
         dsBrowse, 1, "5 Edited", "xxxxxxxxx..xxx"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(table->State(), step.state) << step.name;
        EXPECT_EQ(table->RecNo(), step.recNo) << step.name;
        EXPECT_EQ(Current(*table), step.current) << step.name;
        EXPECT_EQ(Enabled(), step.enabled) << step.name;
    }
    EXPECT_EQ(table->RecordCount(), kRecordCount + 1);

    // Reading the file back proves that the posted changes left the table's memory. The inserted 5
    // sorts before 10, so the old records move down one place and 30 is found at index 3 instead
    // of 2.
    const std::vector<std::string> file = FileRecords("qa.db");
    ASSERT_EQ(file.size(), std::size_t{kRecordCount + 1});
    EXPECT_EQ(file[0], "5 Edited");
    EXPECT_EQ(file[1], "10 Topic 1");
    EXPECT_EQ(file[3], "30 Topic 3") << "the cancelled edit never reached the file";
}

// Starts on record 5 and deletes in place. After a delete the following record moves up into the
// same position, so RecNo stays 5 while the current record goes from 50 to 60 to 70.
TEST_F(Navigator, DeleteAsksThroughTheConfirmationBoxUnlessTold)
{
    TTable* table = Bind(NewTable("qa.db", false));
    table->MoveBy(4);
    std::vector<TNavigateBtn> clicked;
    bar->OnClick = [&](TObject* sender, TNavigateBtn button) {
        EXPECT_EQ(sender, bar);
        clicked.push_back(button);
    };
    struct Step
    {
        const char* name;
        bool confirm;
        int answer; // 0: no box expected
        int recordCount;
        int recNo;
        const char* current;
    };
    const Step steps[] = {
        {"cancelled", true, IDCANCEL, kRecordCount, 5, "50 Topic 5"},
        {"confirmed", true, IDOK, kRecordCount - 1, 5, "60 Topic 6"},
        {"unasked", false, 0, kRecordCount - 2, 5, "70 Topic 7"},
    };
    std::size_t boxes = 0;
    for (const Step& step : steps) {
        bar->SetConfirmDelete(step.confirm);
        // The answer has to be queued before the click, because the box opens and is answered
        // while the click is still running. The script is not cleared between steps, so the count
        // of boxes keeps growing.
        if (step.answer != 0) {
            script.AnswerBox(step.answer);
            ++boxes;
        }
        Click(nbDelete);
        ASSERT_EQ(script.Boxes().size(), boxes) << step.name;
        EXPECT_EQ(table->RecordCount(), step.recordCount) << step.name;
        EXPECT_EQ(table->RecNo(), step.recNo) << step.name;
        EXPECT_EQ(Current(*table), step.current) << step.name;
    }
    EXPECT_EQ(script.Boxes()[0].Request.Text, QString::fromUtf8(datamessages::kDeleteRecordQuestion));
    EXPECT_EQ(script.Boxes()[0].Request.Icon, miQuestion);
    EXPECT_EQ(script.Boxes()[0].Request.Buttons, (std::vector<int>{IDOK, IDCANCEL}));
    // The click event also fires for the delete that was cancelled, and for the one that asked
    // nothing.
    EXPECT_EQ(clicked, (std::vector<TNavigateBtn>{nbDelete, nbDelete, nbDelete}));

    const std::vector<std::string> file = FileRecords("qa.db");
    ASSERT_EQ(file.size(), std::size_t{kRecordCount - 2});
    EXPECT_EQ(file[3], "40 Topic 4");
    EXPECT_EQ(file[4], "70 Topic 7") << "exactly the two deleted records are gone";
}

// A jump that would leave the table stops at its first or last record: 100 + 50 ends at 120 and 30
// - 50 at 1. A negative jump swaps the directions, so -10 on the backward button goes from 50 to
// 60.
TEST_F(Navigator, JumpsMoveByTheWholeJumpEitherWay)
{
    TTable* table = Bind(NewTable("qa.db"));
    struct Case
    {
        int jump;
        int from;
        TNavigateBtn button;
        int to;
    };
    // The last row guards the arithmetic. 65538 cut to 16 bits would be 2 and end at record 3
    // instead of 120. The smallest int has no positive counterpart in int, so going backward by it
    // cannot be done by simply negating it.
    const Case cases[] = {
        {50, 1, nbFF, 51},     {50, 51, nbRW, 1},     {50, 100, nbFF, 120},
        {50, 30, nbRW, 1},     {-10, 50, nbRW, 60},   {-10, 50, nbFF, 40},
        {65538, 1, nbFF, 120}, {70000, 120, nbRW, 1}, {std::numeric_limits<int>::min(), 60, nbRW, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        bar->SetJump(c.jump);
        table->First();
        // MoveBy counts from record 1, so a distance of from - 1 lands on the starting record.
        table->MoveBy(c.from - 1);
        bar->HandleButton(c.button);
        EXPECT_EQ(table->RecNo(), c.to);
    }
}

// The mark is set on record 7, six steps after the first. The go-to click works only because
// marking has enabled that button.
TEST_F(Navigator, BookmarkReturnsToTheMarkedRecord)
{
    TTable* table = Bind(NewTable("qa.db"));
    table->MoveBy(6);
    Click(nbMark);
    ASSERT_TRUE(bar->SavedBookmark().Assigned());
    table->Last();
    Click(nbGoto);
    EXPECT_EQ(table->RecNo(), 7);
    // The mark stays through a change of source.
    bar->SetDataSource(nullptr);
    EXPECT_TRUE(bar->SavedBookmark().Assigned());
    // A new source on the same table, which stayed open meanwhile, so the saved bookmark still
    // refers to one of its records.
    bar->SetDataSource(NewSource(table));
    table->First();
    bar->HandleButton(nbGoto);
    EXPECT_EQ(table->RecNo(), 7);
}

// On a read-only table both buttons are disabled and a click would do nothing, so HandleButton is
// called directly. The exceptions must pass through the bar unchanged.
TEST_F(Navigator, DatasetErrorsReachTheCaller)
{
    Bind(NewTable("qa.db"));
    EXPECT_THROW(bar->HandleButton(nbEdit), EDatabaseError);
    EXPECT_THROW(bar->HandleButton(nbPost), EDatabaseError);
}

TEST_F(Navigator, DisablingTheBarOrFreeingTheSourceDisablesEveryButton)
{
    TTable* table = Bind(NewTable("qa.db"));
    table->MoveBy(3);
    bar->SetEnabled(false);
    EXPECT_EQ(Enabled(), "..............");
    bar->SetEnabled(true);
    // Enabling the bar works the states out again from the table's position. They are not simply
    // all switched on.
    EXPECT_EQ(Enabled(), "xxxxxx.....xx.");
    // The bar has to clear its pointer when the source is freed from outside; the button handling
    // below then finds no data set and leaves the table on record 4.
    delete bar->DataSource();
    EXPECT_EQ(bar->DataSource(), nullptr);
    EXPECT_EQ(Enabled(), "..............");
    bar->HandleButton(nbNext); // nothing to act on
    EXPECT_EQ(table->RecNo(), 4);
}

// Walks the focus mark with three buttons hidden. Starting from prior, right leads to next and
// then last, three steps left lead back to first, and a further left stays there.
TEST_F(Navigator, KeyboardMovesTheFocusMarkOverVisibleButtonsAndSpacePresses)
{
    TTable* table = Bind(NewTable("qa.db"));
    bar->SetTabStop(true);
    bar->SetVisibleButtons(TDBNavigatorSpec::kAllButtons - TButtonSet{nbRW, nbFF, nbGoto});
    table->MoveBy(9);

    Click(nbPrior);
    EXPECT_TRUE(bar->Focused());
    EXPECT_EQ(bar->FocusedIndex(), nbPrior);
    EXPECT_EQ(table->RecNo(), 9);

    Key(Qt::Key_Right);
    EXPECT_EQ(bar->FocusedIndex(), nbNext);
    Key(Qt::Key_Space);
    EXPECT_EQ(table->RecNo(), 10);
    Key(Qt::Key_Right);
    EXPECT_EQ(bar->FocusedIndex(), nbLast) << "the hidden jump button is passed over";
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_EQ(bar->FocusedIndex(), nbFirst);
    Key(Qt::Key_Left);
    EXPECT_EQ(bar->FocusedIndex(), nbFirst);

    // Past the last visible button the walk ends on the hidden go-to button, which space
    // still presses once there is a mark.
    Click(nbMark);
    // Moves away from the marked record 10, so that arriving there again can only come from the
    // go-to button.
    table->Last();
    Key(Qt::Key_Right);
    EXPECT_EQ(bar->FocusedIndex(), nbGoto);
    Key(Qt::Key_Space);
    EXPECT_EQ(table->RecNo(), 10);
}

// Compares screenshots of the mark button. On this read-only table it is enabled both before and
// after its own click, so a difference between the images comes from the focus mark and not from a
// changed glyph.
TEST_F(Navigator, FocusMarkIsDrawnOnTheFocusedButtonOnly)
{
    Bind(NewTable("qa.db"));
    bar->SetTabStop(true);
    auto grab = [](TControl& control) {
        // Outstanding repaints have to be delivered first, or the image could still show the
        // earlier state.
        testsupport::Pump();
        return control.Widget()->grab().toImage();
    };
    TNavButton* mark = bar->Buttons(nbMark);
    const QImage before = grab(*mark);
    Click(nbMark);
    ASSERT_TRUE(bar->Focused());
    const QImage marked = grab(*mark);
    EXPECT_NE(marked, before);
    Key(Qt::Key_Left);
    EXPECT_EQ(bar->FocusedIndex(), nbRefresh);
    EXPECT_EQ(grab(*mark), before);
    Key(Qt::Key_Right);
    EXPECT_EQ(grab(*mark), marked);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 100, 100, 24);
    edit->SetFocus();
    testsupport::Pump();
    EXPECT_FALSE(bar->Focused());
    EXPECT_EQ(grab(*mark), before) << "the mark shows only while the bar has the focus";
}

// Calls the timer's handler by hand, so the test doesn't wait for real time. Pressing creates the
// timer with the long delay of 400 ms and moves nothing; the first tick moves one record and
// shortens the interval to 100 ms.
TEST_F(Navigator, HeldNextRepeatsFirstAfterTheDelayThenAtTheShortInterval)
{
    TTable* table = Bind(NewTable("qa.db"));
    TNavButton* next = bar->Buttons(nbNext);
    QWidget* widget = next->Widget();
    EXPECT_EQ(next->RepeatTimer(), nullptr);
    testsupport::SendMouse(widget, QEvent::MouseButtonPress, QPoint(5, 5));
    TTimer* timer = next->RepeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 400);
    EXPECT_EQ(table->RecNo(), 1);

    // Ticks as the message loop would deliver them while the button is held.
    timer->OnTimer(timer);
    EXPECT_EQ(timer->Interval(), 100);
    EXPECT_EQ(table->RecNo(), 2);
    timer->OnTimer(timer);
    EXPECT_EQ(table->RecNo(), 3);

    testsupport::SendMouse(widget, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(table->RecNo(), 4) << "the release is the button's own click";
    // A tick already queued when the button came up does nothing.
    timer->OnTimer(timer);
    EXPECT_EQ(table->RecNo(), 4);

    Click(nbLast);
    // Last doesn't repeat, so clicking it creates no timer at all.
    EXPECT_EQ(bar->Buttons(nbLast)->RepeatTimer(), nullptr);
}

// If the timer kept running after an exception, a held button would raise the same error again on
// each tick.
TEST_F(Navigator, ARepeatThatFailsStopsRepeating)
{
    TTable* table = Bind(NewTable("qa.db"));
    bar->OnClick = [](TObject*, TNavigateBtn) { throw EDatabaseError(QStringLiteral("handler failed")); };
    TNavButton* next = bar->Buttons(nbNext);
    testsupport::SendMouse(next->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    TTimer* timer = next->RepeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_THROW(timer->OnTimer(timer), EDatabaseError);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(table->RecNo(), 2) << "the move itself was made before the handler failed";
    // The release counts as a click and would call the handler again, so the handler is removed
    // before the mouse comes up.
    bar->OnClick = nullptr;
    testsupport::SendMouse(next->Widget(), QEvent::MouseButtonRelease, QPoint(5, 5));
}
