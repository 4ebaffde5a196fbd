/*
 * Checks how a memo bound to one dataset field follows the current record, passes typed text back
 * to the table and swaps its data source. Each test first builds a DataFolder, which registers the
 * alias and writes the tables, and then a ControlsWindow, whose constructor opens qa.db through
 * that alias. Declaring them in this order also means the window is destroyed before its files.
 * Records are read in Number order, so the first answer is "Answer 10" and the last "Answer 50".
 */
#include "data/DBMemo.h"
#include "data/DataSource.h"
#include "data/EDatabaseError.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/Form.h"

#include "DataFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

using datatest::ControlsWindow;
using datatest::DataFolder;

TEST(DBMemo, ShowsItsFieldOfTheCurrentRecordReadOnly)
{
    DataFolder folder;
    ControlsWindow w;
    int changes = 0;
    // The handler is attached after the window has opened its table, so the text shown at opening
    // is not counted; the single Next() below must raise it exactly once.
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
    // "Answer " takes positions 0 to 6, so a start of 7 and a length of 2 select the digits of
    // "Answer 50".
    w.memo->SetSelStart(7);
    w.memo->SetSelLength(2);
    EXPECT_EQ(w.memo->SelText(), "50");
    w.memo->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "50");

    w.memo->SetDataField("Q");
    EXPECT_EQ(w.memo->Text(), "Question 50");
    // The table is open, so an unknown name raises at the assignment itself; ADD_FAILURE catches
    // the case where nothing is thrown.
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
    EXPECT_FALSE(static_cast<const TCustomMemo*>(w.memo)->ReadOnly());
    // Keys go to the focused control of the active window.
    w.form->Widget()->activateWindow();
    QApplication::processEvents();
    w.memo->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.memo->Widget());
    // The caret goes behind the last character, so the typed "s" is appended and gives "Answer
    // 10s".
    w.memo->SetSelStart(w.memo->Text().size());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    // sendEvent delivers the key before it returns, so the switch from browse to edit can be
    // checked straight away.
    QApplication::sendEvent(w.memo->Widget(), &press);
    EXPECT_EQ(w.table->State(), dsEdit);
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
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
    w.table->FieldByName("Topic")->SetVisible(false);
    EXPECT_EQ(w.memo->Text(), "Answer 10s");
    w.table->Post();
    EXPECT_EQ(w.table->FieldByName("A")->AsString(), "Answer 10s");

    w.memo->SetAutoDisplay(false);
    // Post() left the table on record 10, so this moves to record 20, whose text is held back
    // while the label stands in brackets.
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
    // Two of the five rows have this category, 20 and 40, so one Next() reaches the second.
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
    // No row matches, so the memo has to drop the last answer and show an empty text.
    query->SQL().Add("SELECT * FROM QA WHERE CATEGORY = 'Nothing'");
    query->Open();
    EXPECT_EQ(w.memo->Text(), "");

    w.memo->SetDataSource(w.source);
    w.memo->SetAutoDisplay(false);
    w.table->Next();
    EXPECT_EQ(w.memo->Text(), "(A)");
    w.memo->LoadMemo();
    EXPECT_EQ(w.memo->Text(), "Answer 20");
    // The memo outlives its source here and must forget the pointer, or later reads would go
    // through a freed object.
    delete w.source;
    EXPECT_EQ(w.memo->DataSource(), nullptr);
}
