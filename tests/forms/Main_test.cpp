// The main window on a real knowledge base in a temporary folder, driven with the mouse and the
// keyboard: which commands are enabled after each step, the pages, the record commands and the
// hints in the status bar.
#include "MainWindowFixture.h"

#include "components/Aliasman.h"
#include "data/DBGrid.h"
#include "data/DBMemo.h"
#include "data/Field.h"
#include "data/Table.h"
#include "forms/Main.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/TabbedNotebook.h"

#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QWidget>

#include <memory>

using namespace testsupport;

namespace {

using MainFormTest = programtest::MainWindowTest;

TEST_F(MainFormTest, StartsOnTopicsWithTheFirstRecordAndOnlyItsCommandsEnabled)
{
    // The first form an application creates becomes its main form, so this holds only while
    // OpenWindow creates the main window before the Options window.
    EXPECT_EQ(m_app.MainForm(), m_form);
    EXPECT_EQ(m_form->TabbedNotebook1->ActivePage(), "&Topics");
    EXPECT_TRUE(m_form->CategoryComboBox->Enabled());
    EXPECT_FALSE(m_form->QASearchSpeedButton->Enabled());
    EXPECT_FALSE(m_form->AnswerFieldSearch1->Enabled());
    EXPECT_FALSE(m_form->CopyButton->Enabled());
    EXPECT_FALSE(m_form->Copy1->Enabled());
    // The values stand for next, prior, first and last: on the first record one can only go
    // forward.
    EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
    for (TSpeedButton* b : {m_form->ExitButton, m_form->AboutButton, m_form->TableSearchSpeedButton,
                            m_form->SelectFontSpeedButton, m_form->OptionsSpeedButton}) {
        EXPECT_TRUE(b->Enabled()) << b->Name().toStdString();
    }
    EXPECT_EQ(m_form->Copy1->ShortCut(), ShortCut(VK_INSERT, {ssCtrl}));

    // The table in Number order, the grid with the five short fields only.
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 10);
    ASSERT_EQ(m_form->DBGrid2->FieldCount(), 5);
    const char* columns[] = {"Number", "Topic", "Keywords", "Category", "Ver"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_form->DBGrid2->Fields(i)->FieldName(), columns[i]);
    }

    // The category box: "all" shown, the 22 entries in their order.
    EXPECT_EQ(m_form->CategoryComboBox->Text(), "all");
    ASSERT_EQ(m_form->CategoryComboBox->Items().Count(), 22);
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(m_form->CategoryComboBox->Items().Strings(i), TMainForm::Categories()[i]);
    }
    EXPECT_TRUE(m_script.Boxes().empty());
}

TEST_F(MainFormTest, PageSwitchesMoveTheCategoryBoxAndAnswerSearchBothWays)
{
    struct Case
    {
        const char* how;
        std::function<void()> toAnswers;
        std::function<void()> toTopics;
    };
    const Case cases[] = {
        {"mouse", [&] { ClickTab(1); }, [&] { ClickTab(0); }},
        {"keyboard",
         [&] {
             // Only the way to the answers sets the focus first. The way back sends Ctrl+Tab to
             // whatever has the focus by then, so it also shows that the page switch leaves the
             // keyboard working.
             m_form->TabbedNotebook1->SetFocus();
             PressKey(Qt::Key_Tab, Qt::ControlModifier);
         },
         [&] { PressKey(Qt::Key_Tab, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.toAnswers();
        ASSERT_EQ(m_form->TabbedNotebook1->ActivePage(), "&Question / Answers");
        EXPECT_FALSE(m_form->CategoryComboBox->Enabled());
        EXPECT_TRUE(m_form->QASearchSpeedButton->Enabled());
        EXPECT_TRUE(m_form->AnswerFieldSearch1->Enabled());
        c.toTopics();
        ASSERT_EQ(m_form->TabbedNotebook1->ActivePage(), "&Topics");
        EXPECT_TRUE(m_form->CategoryComboBox->Enabled());
        EXPECT_FALSE(m_form->QASearchSpeedButton->Enabled());
        EXPECT_FALSE(m_form->AnswerFieldSearch1->Enabled());
    }
}

// Selects text in two ways and checks that a nonempty selection is enough: Ctrl+Home and
// Shift+Right take one character, the double click a word. Each round ends with the focus in the
// question view and Copy disabled, so the next one starts from a state in which Copy has to be
// enabled anew.
TEST_F(MainFormTest, SelectingAnswerTextEnablesCopyUntilTheFocusLeaves)
{
    ClickTab(1);
    TDBMemo* memo = m_form->AnswerMemo;
    EXPECT_EQ(memo->Text(), "The answer to question 10 is here.");
    struct Case
    {
        const char* how;
        std::function<void()> select;
    };
    const Case cases[] = {
        {"keyboard",
         [&] {
             memo->SetFocus();
             Pump();
             SendKey(memo->Widget(), Qt::Key_Home, QString(), Qt::ControlModifier);
             SendKey(memo->Widget(), Qt::Key_Right, QString(), Qt::ShiftModifier);
             Pump();
         }},
        {"mouse",
         [&] {
             memo->SetFocus();
             Pump();
             // Qt scroll areas take mouse events on their viewport, not on the widget itself. The
             // press and release before the double click, and the release after it, follow the
             // order in which Qt delivers a real one.
             QWidget* viewport = static_cast<QPlainTextEdit*>(memo->Widget())->viewport();
             // A double click selects the word under the pointer.
             SendMouse(viewport, QEvent::MouseButtonPress, QPoint(20, 8));
             SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(20, 8));
             SendMouse(viewport, QEvent::MouseButtonDblClick, QPoint(20, 8));
             SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(20, 8));
             Pump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.select();
        ASSERT_GT(memo->SelLength(), 0);
        EXPECT_TRUE(m_form->CopyButton->Enabled());
        EXPECT_TRUE(m_form->Copy1->Enabled());
        // Moving the focus to the other view is the memo's exit, which disables Copy.
        m_form->QuestionMemo->SetFocus();
        Pump();
        EXPECT_FALSE(m_form->CopyButton->Enabled());
        EXPECT_FALSE(m_form->Copy1->Enabled());
    }
}

// The items are read right after a click, without Pump or a key press in between, so the update
// has to happen within the move itself. From the first record to the last, the flags turn from
// forward only to backward only.
TEST_F(MainFormTest, MovingToNewTextsIsAnOccasionThroughTheMemosChange)
{
    // The question and answer views load the new record's texts, and their change
    // notifications recompute the record items at once.
    m_form->Last1->Click();
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 50);
    EXPECT_EQ(Items(), (RecordItems{false, true, true, false}));
    m_form->First1->Click();
    EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
}

// Every record with the same question and answer, so moving changes no memo text and only
// the listed occasions recompute the record items.
class SameTextsMainFormTest : public MainFormTest
{
protected:
    // The texts are made equal before the window opens, so that its first load already shows the
    // common text. Numbers and categories stay as they are, and the position can still be told by
    // Number.
    void SetUp() override
    {
        auto records = programtest::SampleRecords();
        for (auto& r : records) {
            r.Question = "The same question";
            r.Answer = "The same answer";
        }
        Open(records);
    }
};

// Last moves the table from 10 to 50, but the items stay as on the first record. Next is therefore
// still enabled there, and clicking it leaves the table on 50 with Eof true. The Shift press
// brings the items in line with the position, and only then are Prior and First enabled for the
// way back.
TEST_F(SameTextsMainFormTest, RecordItemsKeepTheirStateUntilTheNextOccasion)
{
    m_form->Last1->Click();
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 50);
    // No occasion yet: Next and Last stay enabled, and Next changes nothing.
    EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
    m_form->Next1->Click();
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 50);
    EXPECT_TRUE(m_form->Table1->Eof());

    // Shift alone neither types nor moves the record, so what changes here is due to the key event
    // as such.
    PressKey(Qt::Key_Shift);
    EXPECT_EQ(Items(), (RecordItems{false, true, true, false}));

    m_form->Prior1->Click();
    m_form->First1->Click();
    EXPECT_EQ(m_form->Table1->FieldByName("Number")->AsInteger(), 10);
    PressKey(Qt::Key_Shift);
    EXPECT_EQ(Items(), (RecordItems{true, false, false, true}));
}

TEST_F(MainFormTest, HintsOfMenuItemsAndButtonsShowInTheStatusPanel)
{
    for (TMenuItem* item : {m_form->Exit1, m_form->Copy1, m_form->TopicSearch1, m_form->Tableinformation1,
                            m_form->About1, m_form->Record1}) {
        // Emits the action's hovered signal, as moving over the item would, without opening the
        // menu.
        item->Action()->hover();
        Pump();
        EXPECT_EQ(m_form->StatusPanel->Caption(), item->Hint()) << item->Name().toStdString();
    }
    struct Case
    {
        TControl* over;
        const char* hint;
    };
    // The status panel in the last row expects an empty text, which shows that the hint of the
    // control before it is cleared.
    const Case cases[] = {
        {m_form->ExitButton, "Exit"},
        {m_form->QASearchSpeedButton, "Search in Answers"}, // disabled, still hinted
        {m_form->CategoryComboBox, "Category"},
        {m_form->StatusPanel, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        const QPoint centre(c.over->Width() / 2, c.over->Height() / 2);
        // The centre is mapped to the top-level window, since the pointer is moved there and has
        // to find the control underneath by itself.
        MovePointer(m_form->Widget()->window(), c.over->Widget()->mapTo(m_form->Widget()->window(), centre));
        EXPECT_EQ(m_form->StatusPanel->Caption(), c.hint);
    }
}

TEST_F(MainFormTest, AboutOpensModallyAndExitEndsTheProgram)
{
    // The answer is set before the click because the click opens a modal window.
    m_script.AnswerModal(mrOk);
    ClickAt(*m_form->AboutButton, 12, 12);
    Pump();
    ASSERT_EQ(m_script.ModalForms().size(), 1u);
    EXPECT_EQ(m_script.ModalForms()[0], "TAboutForm");

    ClickAt(*m_form->ExitButton, 12, 12);
    Pump();
    EXPECT_TRUE(m_app.Terminated());
}

class EmptyMainFormTest : public MainFormTest
{
protected:
    void SetUp() override { Open({}); }
};

// With no records none of the four directions exists. The clicks and the key press after the first
// check must neither enable an item nor bring up a message.
TEST_F(EmptyMainFormTest, EmptyTableDisablesEveryRecordItem)
{
    EXPECT_TRUE(m_form->Table1->Active());
    EXPECT_EQ(m_form->Table1->RecordCount(), 0);
    EXPECT_EQ(Items(), (RecordItems{false, false, false, false}));
    m_form->Next1->Click();
    m_form->Last1->Click();
    PressKey(Qt::Key_Shift);
    EXPECT_EQ(Items(), (RecordItems{false, false, false, false}));
    EXPECT_TRUE(m_script.Boxes().empty());
}

} // namespace
