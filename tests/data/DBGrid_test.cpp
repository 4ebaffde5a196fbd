/*
 * Tests the database grid from both sides: what the dataset does must show in the grid, and what
 * the user does with keys, mouse and header must reach the dataset. GridWindow puts a table with
 * declared fields into a grid on a form, and each test then compares the dataset, the grid's own
 * properties and the underlying Qt view. Record numbers count from 1 and grid rows from 0, and
 * view rows count from the first row the view holds, which differs from the grid row once it is
 * scrolled. Several tests compare painted pictures, so they need a window that is really shown.
 */
#include "data/DBGrid.h"
#include "data/DataSource.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/IntegerField.h"
#include "data/MemoField.h"
#include "data/Query.h"
#include "data/StringField.h"
#include "data/Table.h"
#include "toolkit/Form.h"

#include "DataFixture.h"
#include "support/Input.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

using datatest::DataFolder;

namespace {

// The knowledge-base table as the main window declares it, shown in a grid on a form.
struct GridWindow
{
    // The read-only flag applies to the table; the grid itself is read-only in either case. Edits
    // in these tests therefore go through the dataset and not through a cell editor.
    explicit GridWindow(bool readOnly = true)
    {
        form = new TForm(&owner);
        form->SetBounds(0, 0, 800, 300);
        table = new TTable(form);
        table->SetDatabaseName(datatest::kAlias);
        table->SetTableName("qa.db");
        table->SetIndexFieldNames("Number");
        table->SetReadOnly(readOnly);
        // Pairs a field object with its display width in characters, in the same order as the
        // names below. A width of 0 means none is set and the field keeps its default.
        const std::pair<TField*, int> fields[] = {
            {new TIntegerField(form), 10}, {new TStringField(form), 80}, {new TStringField(form), 125},
            {new TStringField(form), 15},  {new TStringField(form), 0},  {new TMemoField(form), 10},
            {new TMemoField(form), 10},
        };
        const char* names[] = {"Number", "Topic", "Keywords", "Category", "Ver", "Q", "A"};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            fields[i].first->SetFieldName(names[i]);
            if (fields[i].second) {
                fields[i].first->SetDisplayWidth(fields[i].second);
            }
            // The field joins the table with its name and width already set, and before the table
            // is opened, so the table uses these declared fields. Their pointers stay usable while
            // the table is closed and reopened.
            fields[i].first->SetDataSet(table);
        }
        // Runs at each opening, so the memo fields are hidden again after a test closes and
        // reopens the table. It has to be assigned before the Open below to take effect the first
        // time.
        table->AfterOpen = [](TDataSet* set) {
            set->FieldByName("Q")->SetVisible(false);
            set->FieldByName("A")->SetVisible(false);
        };
        source = new TDataSource(form);
        source->SetDataSet(table);
        grid = new TDBGrid(form);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        grid->SetReadOnly(true);
        grid->SetDataSource(source);
        form->Show();
        table->Open();
        // Lets the show and layout events run, so the view has its real size before a test
        // measures rows or clicks on cells.
        QApplication::processEvents();
    }

    // An unchecked cast: it relies on the grid's widget being a QTableView.
    QTableView* View() const { return static_cast<QTableView*>(grid->Widget()); }
    // "Number|Topic" of each row the view holds.
    std::vector<QString> Rows() const
    {
        std::vector<QString> rows;
        for (int row = 0; row < View()->model()->rowCount(); ++row) {
            rows.push_back(Cell(row, 0) + "|" + Cell(row, 1));
        }
        return rows;
    }
    // Row is counted within the view's model, so in a scrolled grid it is relative to the top row
    // and not a record number.
    QString Cell(int row, int column) const
    {
        return View()->model()->data(View()->model()->index(row, column)).toString();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        testsupport::SendKey(View(), key, QString(), modifiers);
    }
    // Aims at the centre of the cell in viewport coordinates, which is where the view receives its
    // mouse events. The cell must be in sight for the click to land on it.
    void Click(int row, int column) const
    {
        testsupport::ClickAt(View()->viewport(),
                             View()->visualRect(View()->model()->index(row, column)).center());
    }

    TComponent owner{nullptr};
    TForm* form;
    TTable* table;
    TDataSource* source;
    TDBGrid* grid;
};

} // namespace

TEST(DBGrid, ShowsTheFiveVisibleFieldsWithTheMemosHidden)
{
    DataFolder folder;
    GridWindow w;
    ASSERT_EQ(w.grid->ColumnCount(), 5);
    ASSERT_EQ(w.grid->FieldCount(), 5);
    const char* titles[] = {"Number", "Topic", "Keywords", "Category", "Ver"};
    // The widths set in GridWindow, except for Ver, which was given none and shows its default of
    // 5.
    const int displayWidths[] = {10, 80, 125, 15, 5};
    const int digit = w.grid->TextWidth("0");
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(w.grid->Column(c).Title, titles[c]);
        EXPECT_EQ(w.View()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(w.grid->Fields(c)->FieldName(), titles[c]);
        // A column is as wide as its display width in digits, plus 4 pixels. With a digit of 7
        // pixels, Number would take 10 * 7 + 4 = 74.
        EXPECT_EQ(w.grid->ColumnWidth(c), displayWidths[c] * digit + 4) << titles[c];
        EXPECT_EQ(w.View()->horizontalHeader()->sectionSize(c), w.grid->ColumnWidth(c)) << titles[c];
    }
    EXPECT_EQ(w.View()->model()->rowCount(), 5);
    EXPECT_EQ(w.Cell(0, 0), "10");
    EXPECT_EQ(w.Cell(0, 1), "Opening a table");
    EXPECT_EQ(w.Cell(4, 3), "Setup");
    EXPECT_EQ(w.Cell(2, 4), "1.0");
    EXPECT_EQ(w.grid->CurrentRow(), 0);
    EXPECT_EQ(w.grid->Indicator(), giBrowse);
    EXPECT_EQ(w.grid->SelectedField()->FieldName(), "Number");
}

// The row of titles is drawn from kept pictures of the titles; it must look as the style paints
// it, after the first paint, painted again and after the columns have been rebuilt. A row
// under the mouse is painted by the style itself, which gives the picture to compare with.
TEST(DBGrid, TitlesLookAsTheStylePaintsThem)
{
    DataFolder folder;
    GridWindow w;
    QHeaderView* titles = w.View()->horizontalHeader();
    // Grabs a picture of the titles. Passing true marks the header as under the mouse, which makes
    // the style paint it; the mark is removed afterwards so that it does not affect the next
    // picture.
    const auto paintedBy = [titles](bool style) {
        titles->setAttribute(Qt::WA_UnderMouse, style);
        const QImage image = titles->grab().toImage();
        titles->setAttribute(Qt::WA_UnderMouse, false);
        return image;
    };
    for (const std::string when : {"first paint", "painted again", "columns rebuilt"}) {
        SCOPED_TRACE(when);
        // Reopening the table rebuilds the columns, so title pictures kept from before must not
        // show up wrongly. The middle round changes nothing and covers a plain second paint.
        if (when == "columns rebuilt") {
            w.table->Close();
            w.table->Open();
        }
        const QImage kept = paintedBy(false);
        const QImage expected = paintedBy(true);
        ASSERT_EQ(expected.size(), kept.size());
        EXPECT_TRUE(expected == kept);
    }
}

// Layout changes held back while controls are disabled, or while an after-open handler runs
// (even one that fails), reach the grid as columns once they are let through.
TEST(DBGrid, LayoutChangesHeldBackStillReachTheColumns)
{
    DataFolder folder;
    GridWindow w;
    // Two layout changes and a move are held back together. The grid goes on showing five columns
    // until EnableControls lets all three through at once.
    w.table->DisableControls();
    w.table->FieldByName("Keywords")->SetVisible(false);
    w.table->FieldByName("Topic")->SetDisplayWidth(5);
    w.table->Next();
    EXPECT_EQ(w.grid->FieldCount(), 5);
    w.table->EnableControls();
    ASSERT_EQ(w.grid->FieldCount(), 4);
    // With Keywords gone, Category moves up from index 3 to 2.
    EXPECT_EQ(w.grid->Fields(2)->FieldName(), "Category");
    EXPECT_EQ(w.grid->ColumnWidth(1), 5 * w.grid->TextWidth("0") + 4);
    EXPECT_EQ(w.Cell(0, 2), "Database");
    EXPECT_EQ(w.grid->CurrentRow(), 1);

    w.table->Close();
    // Replaces the handler that hides the memos. Visibility set earlier lives in the declared
    // fields, so Keywords and Q stay hidden; with A shown and Ver hidden, the columns are Number,
    // Topic, Category and A.
    w.table->AfterOpen = [](TDataSet* set) {
        set->FieldByName("A")->SetVisible(true);
        set->FieldByName("Ver")->SetVisible(false);
        throw EDatabaseError("after open failed");
    };
    EXPECT_THROW(w.table->Open(), EDatabaseError);
    // The exception comes out of Open, yet the table stays open, so the grid must show its columns
    // all the same.
    ASSERT_TRUE(w.table->Active());
    ASSERT_EQ(w.grid->FieldCount(), 4);
    EXPECT_EQ(w.grid->Fields(3)->FieldName(), "A");
}

TEST(DBGrid, CurrentRowFollowsTheDatasetAndTheDatasetTheUser)
{
    DataFolder folder;
    GridWindow w;
    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        int RecNo;
        bool Eof;
    };
    // Moves come in turn from the dataset, the keyboard and the mouse, each starting from the
    // record the last one reached. All five rows fit in the view, so one page down goes from the
    // first record to the last. Eof is set by reaching the end through Last or by trying to go
    // past it.
    const Step steps[] = {
        {"dataset last", [&] { w.table->Last(); }, 5, true},
        {"dataset prior", [&] { w.table->Prior(); }, 4, false},
        {"key up", [&] { w.Key(Qt::Key_Up); }, 3, false},
        {"key down", [&] { w.Key(Qt::Key_Down); }, 4, false},
        {"ctrl+home", [&] { w.Key(Qt::Key_Home, Qt::ControlModifier); }, 1, false},
        {"page down", [&] { w.Key(Qt::Key_PageDown); }, 5, true},
        {"ctrl+home again", [&] { w.Key(Qt::Key_Home, Qt::ControlModifier); }, 1, false},
        {"click row 3", [&] { w.Click(2, 1); }, 3, false},
        {"ctrl+end", [&] { w.Key(Qt::Key_End, Qt::ControlModifier); }, 5, true},
        {"key down at the last row", [&] { w.Key(Qt::Key_Down); }, 5, true},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(w.table->RecNo(), step.RecNo) << step.Name;
        EXPECT_EQ(w.table->Eof(), step.Eof) << step.Name;
        // RecNo counts from 1 and rows from 0, hence the minus one. Both the grid's row and the
        // view's own current index are checked, as they could drift apart.
        EXPECT_EQ(w.grid->CurrentRow(), step.RecNo - 1) << step.Name;
        EXPECT_EQ(w.View()->currentIndex().row(), step.RecNo - 1) << step.Name;
    }
    w.Key(Qt::Key_Home, Qt::ControlModifier);
    // Pressing up on the first record cannot move, but leaves the dataset marked as at its
    // beginning.
    w.Key(Qt::Key_Up);
    EXPECT_TRUE(w.table->Bof());
    // Left and right move between columns, not records.
    EXPECT_EQ(w.grid->SelectedField()->FieldName(), "Topic"); // the column clicked last
    w.Key(Qt::Key_Right);
    EXPECT_EQ(w.grid->SelectedField()->FieldName(), "Keywords");
    EXPECT_EQ(w.table->RecNo(), 1);
}

TEST(DBGrid, ShowsTheEditAndTheNewRowAndRereadsAfterAChange)
{
    DataFolder folder;
    GridWindow w(false);
    // These two pointers are used by the steps below across edits, inserts and deletes, since the
    // field objects outlast them.
    TField* number = w.table->FieldByName("Number");
    TField* topic = w.table->FieldByName("Topic");
    using Rows = std::vector<QString>;
    const Rows file{"10|Opening a table", "20|SQL joins", "30|Printing a form", "40|A quote's topic",
                    "50|Setup program"};
    struct Step
    {
        const char* Name;
        std::function<void()> Act;
        Rows Shown;
        int CurrentRow;
        TGridIndicator Indicator;
    };
    // Each step continues from the records the last one left. The posted insert appears as row 4
    // because the index on Number places 45 between 40 and 50, not where the new row stood while
    // it was typed.
    const Step steps[] = {
        {"second record", [&] { w.table->Next(); }, file, 1, giBrowse},
        {"edit it",
         [&] {
             w.table->Edit();
             topic->SetAsString("Typed");
         },
         {"10|Opening a table", "20|Typed", "30|Printing a form", "40|A quote's topic", "50|Setup program"},
         1,
         giEdit},
        {"cancel", [&] { w.table->Cancel(); }, file, 1, giBrowse},
        // The new row stands before the record that was current.
        {"insert",
         [&] {
             w.table->Insert();
             number->SetAsInteger(45);
             topic->SetAsString("New");
         },
         {"10|Opening a table", "45|New", "20|SQL joins", "30|Printing a form", "40|A quote's topic",
          "50|Setup program"},
         1,
         giInsert},
        {"cancel the insert", [&] { w.table->Cancel(); }, file, 1, giBrowse},
        {"post an insert",
         [&] {
             w.table->Insert();
             number->SetAsInteger(45);
             topic->SetAsString("New");
             w.table->Post();
         },
         {"10|Opening a table", "20|SQL joins", "30|Printing a form", "40|A quote's topic", "45|New",
          "50|Setup program"},
         4,
         giBrowse},
        {"delete the first",
         [&] {
             // Deleting record 10 makes record 20 the first one, and the grid stays on row 0.
             w.table->First();
             w.table->Delete();
         },
         {"20|SQL joins", "30|Printing a form", "40|A quote's topic", "45|New", "50|Setup program"},
         0,
         giBrowse},
        {"post an edit by moving",
         [&] {
             w.table->Edit();
             topic->SetAsString("Renamed");
             // Moving off an edited record posts it, so the new topic shows in row 0 while the
             // cursor is on row 1.
             w.Key(Qt::Key_Down);
         },
         {"20|Renamed", "30|Printing a form", "40|A quote's topic", "45|New", "50|Setup program"},
         1,
         giBrowse},
        // Clicking a record below the new row leaves the new row first.
        {"click away from an empty new row",
         [&] {
             // The dataset is on record 30, so the view shows 20, the new row, 30, 40, 45, 50. A
             // click on view row 4 hits 45. The untouched new row then disappears, and 45 ends up
             // in row 3.
             w.table->Insert();
             w.Click(4, 1);
         },
         {"20|Renamed", "30|Printing a form", "40|A quote's topic", "45|New", "50|Setup program"},
         3,
         giBrowse},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(w.Rows(), step.Shown) << step.Name;
        EXPECT_EQ(w.grid->CurrentRow(), step.CurrentRow) << step.Name;
        EXPECT_EQ(w.grid->Indicator(), step.Indicator) << step.Name;
    }
}

TEST(DBGrid, ColumnWidthsAndDisplayWidthsStayInStep)
{
    DataFolder folder;
    GridWindow w;
    const int digit = w.grid->TextWidth("0");
    TField* topic = w.table->FieldByName("Topic");
    // The user drags the Topic column to 30 characters and a bit.
    w.View()->horizontalHeader()->resizeSection(1, 30 * digit + 4 + digit / 3);
    EXPECT_EQ(topic->DisplayWidth(), 30);
    EXPECT_EQ(w.grid->ColumnWidth(1), 30 * digit + 4 + digit / 3);
    // The program sets a display width: the column follows.
    w.table->FieldByName("Category")->SetDisplayWidth(20);
    EXPECT_EQ(w.grid->ColumnWidth(3), 20 * digit + 4);
    EXPECT_EQ(w.View()->horizontalHeader()->sectionSize(3), 20 * digit + 4);
    // Setting a display width on one field works out the other columns again too, so Topic loses
    // the odd pixels of the drag and goes back to exactly 30 characters.
    EXPECT_EQ(w.grid->ColumnWidth(1), 30 * digit + 4);
    // Another font gives other pixels for the same characters.
    w.grid->Font().SetHeight(-24);
    const int bigDigit = w.grid->TextWidth("0");
    EXPECT_GT(bigDigit, digit);
    EXPECT_EQ(w.grid->ColumnWidth(3), 20 * bigDigit + 4);
    EXPECT_EQ(w.table->FieldByName("Category")->DisplayWidth(), 20);
}

TEST(DBGrid, FollowsRebindingClosingAndEmptyResults)
{
    DataFolder folder;
    GridWindow w;
    auto* query = new TQuery(w.form);
    query->SetDatabaseName(datatest::kAlias);
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'SQL'");
    // The query gets the same handler as the table, so its memo fields are hidden too and it shows
    // five columns instead of seven.
    query->AfterOpen = w.table->AfterOpen;
    auto* querySource = new TDataSource(w.form);
    querySource->SetDataSet(query);
    query->Open();

    w.grid->SetDataSource(querySource);
    EXPECT_EQ(w.grid->ColumnCount(), 5);
    EXPECT_EQ(w.View()->model()->rowCount(), 2);
    EXPECT_EQ(w.Cell(1, 1), "A quote's topic");

    // Changing the SQL text closes the open query, and the grid loses its columns and rows without
    // any call to Close.
    query->SQL().Clear();
    EXPECT_EQ(w.grid->ColumnCount(), 0);
    EXPECT_EQ(w.View()->model()->rowCount(), 0);
    EXPECT_EQ(w.grid->Indicator(), giNone);
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'Nothing'");
    // An open but empty result differs from a closed one: the columns are there, but there is no
    // row and the current row is -1.
    query->Open();
    EXPECT_EQ(w.grid->ColumnCount(), 5);
    EXPECT_EQ(w.View()->model()->rowCount(), 0);
    EXPECT_EQ(w.grid->CurrentRow(), -1);

    w.grid->SetDataSource(w.source);
    EXPECT_EQ(w.View()->model()->rowCount(), 5);
    // The table is still open, but without a source the grid has no way to it, so the columns go
    // and the reference is cleared.
    delete w.source;
    EXPECT_EQ(w.grid->DataSource(), nullptr);
    EXPECT_EQ(w.grid->ColumnCount(), 0);
}

TEST(DBGrid, OptionsSwitchTitlesIndicatorAndLines)
{
    DataFolder folder;
    GridWindow w;
    EXPECT_TRUE(w.View()->horizontalHeader()->isVisible());
    EXPECT_TRUE(w.View()->verticalHeader()->isVisible());
    // The set replaces the former options as a whole, so whatever it does not name is switched
    // off: the indicator column, the row lines and resizing of columns by the user.
    w.grid->SetOptions(TDBGridOptions{dgTitles, dgColLines});
    EXPECT_TRUE(w.grid->ShowTitles());
    EXPECT_FALSE(w.grid->ShowIndicator());
    EXPECT_FALSE(w.View()->verticalHeader()->isVisible());
    EXPECT_TRUE(w.grid->ColLines());
    EXPECT_FALSE(w.grid->RowLines());
    EXPECT_EQ(w.View()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // The change is made on the font object the grid hands out, so the grid has to notice it and
    // pass it on to the header.
    w.grid->TitleFont().SetStyle(TFontStyles{fsBold});
    EXPECT_TRUE(w.View()->horizontalHeader()->font().bold());
}

TEST(DBGrid, HoldsOnlyTheRowsThatFitAndScrollsOverAllOfThem)
{
    DataFolder folder;
    std::vector<datatest::QaRow> rows;
    for (int n = 1; n <= 200; ++n) {
        rows.push_back({n, "Topic " + std::to_string(n), "General"});
    }
    // Written before the window exists. The window still opens qa.db first, and the test then
    // closes the table to point it at the larger file.
    datatest::WriteQa(folder.Dir() / "big.db", rows);
    GridWindow w;
    w.table->Close();
    w.table->SetTableName("big.db");
    w.table->Open();
    QApplication::processEvents();

    // Row height depends on the font and style in use, so the number of rows is measured, and
    // later expectations are stated in terms of it. The bounds make sure that scrolling is needed
    // and that the view rows used below exist.
    const int fit = w.grid->VisibleRowCount();
    ASSERT_GT(fit, 3);
    ASSERT_LT(fit, 200);
    QScrollBar* bar = w.View()->verticalScrollBar();
    EXPECT_EQ(w.View()->model()->rowCount(), fit);
    // The scroll bar's value is the index of the top row, so its maximum is the top row that puts
    // record 200 at the bottom.
    EXPECT_EQ(bar->maximum(), 200 - fit);
    EXPECT_EQ(w.grid->TopRow(), 0);

    w.table->Last();
    EXPECT_EQ(w.grid->TopRow(), 200 - fit);
    EXPECT_EQ(bar->value(), 200 - fit);
    EXPECT_EQ(w.Cell(fit - 1, 0), "200");
    EXPECT_EQ(w.View()->currentIndex().row(), fit - 1);

    // Scrolling shows other rows and leaves the dataset where it is.
    bar->setValue(50);
    EXPECT_EQ(w.grid->TopRow(), 50);
    EXPECT_EQ(w.Cell(0, 0), "51");
    EXPECT_EQ(w.table->RecNo(), 200);
    // Record 200 is outside the rows the view holds, so no cell can be current there although the
    // dataset has not moved.
    EXPECT_FALSE(w.View()->currentIndex().isValid());
    // View row 2 under a top row of 50 is grid row 52, which is record 53.
    w.Click(2, 1);
    EXPECT_EQ(w.table->RecNo(), 53);
    EXPECT_EQ(w.grid->CurrentRow(), 52);

    // Paging by keys moves the dataset a page at a time and the window with it.
    w.Key(Qt::Key_PageDown);
    EXPECT_EQ(w.table->RecNo(), 53 + fit);
    // Where in the window the record lands after paging is left open; what counts is that it is
    // among the rows shown.
    EXPECT_GE(w.grid->CurrentRow(), w.grid->TopRow());
    EXPECT_LT(w.grid->CurrentRow(), w.grid->TopRow() + fit);
    EXPECT_EQ(w.Cell(w.grid->CurrentRow() - w.grid->TopRow(), 0), QString::number(53 + fit));
    w.Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.grid->TopRow(), 0);
    // RowAt takes a height within the whole view, header included, so the cell's centre is mapped
    // from the viewport to the view before it is passed on.
    EXPECT_EQ(
        w.grid->RowAt(w.View()
                          ->viewport()
                          ->mapTo(w.View(), w.View()->visualRect(w.View()->model()->index(1, 0)).center())
                          .y()),
        1);

    // A smaller window after a resize still holds the current row.
    w.table->MoveBy(3);
    w.form->SetBounds(0, 0, 800, 150);
    QApplication::processEvents();
    EXPECT_LT(w.grid->VisibleRowCount(), fit);
    EXPECT_EQ(w.View()->model()->rowCount(), w.grid->VisibleRowCount());
    EXPECT_GE(w.grid->CurrentRow(), w.grid->TopRow());
    EXPECT_LT(w.grid->CurrentRow(), w.grid->TopRow() + w.grid->VisibleRowCount());
}

// The cell cursor is painted by the grid itself: exactly the current cell, or the current row
// when whole rows are selected, shows the highlight, and it moves with the record.
TEST(DBGrid, HighlightsTheCurrentCellOrRowAsTheRecordMoves)
{
    DataFolder folder;
    GridWindow w;
    // Samples one pixel just inside the cell's top left corner, away from the cell's edge, and
    // compares it with the highlight colour for an active window.
    const auto highlighted = [&](int row, int column) {
        const QImage image = w.View()->viewport()->grab().toImage();
        const QRect cell = w.View()->visualRect(w.View()->model()->index(row, column));
        return image.pixelColor(cell.topLeft() + QPoint(1, 1)) ==
               w.View()->palette().color(QPalette::Active, QPalette::Highlight);
    };
    // The columns that begin inside the 800-pixel window.
    constexpr int kShownColumns = 3;
    // The check samples pixels from these columns, so it first makes sure that the third one
    // begins within the viewport.
    ASSERT_LT(w.View()->visualRect(w.View()->model()->index(0, kShownColumns - 1)).left(),
              w.View()->viewport()->width());
    const auto highlightedCells = [&] {
        // Goes through all rows and not just the expected one, so a highlight left behind on the
        // previous row would be found as well.
        std::vector<std::pair<int, int>> cells;
        for (int row = 0; row < w.View()->model()->rowCount(); ++row) {
            for (int column = 0; column < kShownColumns; ++column) {
                if (highlighted(row, column)) {
                    cells.emplace_back(row, column);
                }
            }
        }
        return cells;
    };
    using Cells = std::vector<std::pair<int, int>>;
    w.View()->setFocus();
    EXPECT_EQ(highlightedCells(), (Cells{{0, 0}}));
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Right);
    EXPECT_EQ(highlightedCells(), (Cells{{1, 1}}));
    // Adds row selection to a copy of the present options, leaving the others as they are. The
    // cursor is on row 1, so its shown cells light up together.
    w.grid->SetOptions(TDBGridOptions(w.grid->Options()).Include(dgRowSelect));
    EXPECT_EQ(highlightedCells(), (Cells{{1, 0}, {1, 1}, {1, 2}}));
    w.table->Last();
    EXPECT_EQ(highlightedCells(), (Cells{{4, 0}, {4, 1}, {4, 2}}));
}

// A window's activation changes nothing a grid paints but the current cell's focus frame, so the
// grid skips the repaint of all its rows that Qt's views do at every activation. What the screen
// holds of the grid must still be what the grid paints, whichever window is active.
TEST(DBGrid, ShowsOnScreenWhatItPaintsWhenItsWindowLosesAndRegainsActivation)
{
    DataFolder folder;
    GridWindow w;
    QWidget* window = w.form->Widget();
    QWidget* view = w.View();
    // A local object that also has an owner. Declared after w, it is destroyed first, while its
    // owner still exists.
    TForm other(&w.owner);
    // Placed to the right of the 800-pixel grid window, so it does not cover the part of the
    // screen that is grabbed below.
    other.SetBounds(900, 0, 200, 100);
    // Activation is granted by the window system some time after the request, so events are pumped
    // for up to 50 rounds. The last Pump gives any repaint caused by the activation time to reach
    // the screen.
    const auto activate = [](QWidget* target) {
        target->activateWindow();
        for (int i = 0; i < 50 && !target->isActiveWindow(); ++i) {
            testsupport::Pump();
        }
        ASSERT_TRUE(target->isActiveWindow());
        testsupport::Pump();
    };
    // Takes the pixels the screen really holds for the window and cuts out the grid's area. Both
    // this and the painted picture are converted to one format, so a difference in format cannot
    // make equal pixels compare as unequal.
    const auto onScreen = [&] {
        const QImage whole = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
        return whole.copy(QRect(view->mapTo(window, QPoint(0, 0)), view->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    // Has the grid paint itself afresh into an image, which shows what ought to be on the screen
    // at this moment.
    const auto painted = [&] { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    activate(window);
    view->setFocus();
    testsupport::Pump();
    // The reference picture with the focus frame, taken while the grid's window is active and the
    // view has the focus.
    const QImage focused = painted();
    for (const char* step : {"another window active", "its own window active again"}) {
        SCOPED_TRACE(step);
        // The comma expression shows the second form before its widget is taken, since a window
        // has to be visible to become active.
        activate(std::string(step) == "another window active" ? (other.Show(), other.Widget()) : window);
        const QImage shown = onScreen();
        ASSERT_EQ(shown.size(), painted().size());
        EXPECT_TRUE(shown == painted());
        // The focus frame shows only while its window is active.
        EXPECT_EQ(painted() == focused, window->isActiveWindow());
    }
}
