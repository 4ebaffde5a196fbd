// The main window's own components as a user meets them: the position in the status bar, the
// clock panel, the table information, options kept across runs in the INI file, the search in
// the answer text and copying to the clipboard.
#include "MainWindowFixture.h"

#include "components/DBPos.h"
#include "components/Enhds.h"
#include "components/Enhgrid.h"
#include "components/PanClock.h"
#include "data/DBGrid.h"
#include "data/DBMemo.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/StringField.h"
#include "data/Table.h"
#include "forms/Selfont.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CheckBox.h"
#include "toolkit/FindDialog.h"
#include "toolkit/FontDialog.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

using namespace testsupport;

namespace {

using MainWiringTest = programtest::MainWindowTest;

// The steps run in order on one window, so a row's expected numbers build on the rows before it.
// Next and Last take the gauge from 1 to 2 and then to 5 of 5, Up in the grid steps back to 4, and
// the SQL category holds two records, so the gauge restarts at 1 of 2. Adding or reordering a row
// changes the numbers after it.
TEST_F(MainWiringTest, StatusBarShowsThePositionAfterMovesAndCategoryChanges)
{
    // The framed grid starts the grid on its own source over the table.
    EXPECT_EQ(m_form->DBGrid2->DataSource(), m_form->DBGrid1->Source());
    TDBPos* gauge = m_form->DBPos1;
    EXPECT_EQ(gauge->Parent(), m_form->RecordNumberPanel);
    EXPECT_EQ(m_form->PanelClock1->Parent(), m_form->Panel2);
    EXPECT_LT(m_form->PanelClock1->Left(), m_form->RecordNumberPanel->Left());
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int progress;
        int max;
    };
    // The last row expects 4 of 5, the position reached before the category was picked: moving to
    // 2 of 2 within the category must not send the whole table's position back to 1 or leave it at
    // 2.
    const Step steps[] = {
        {"start", [] {}, 1, 5},
        {"menu next", [&] { m_form->Next1->Click(); }, 2, 5},
        {"menu last", [&] { m_form->Last1->Click(); }, 5, 5},
        {"grid key up",
         [&] {
             m_form->DBGrid2->SetFocus();
             Pump();
             SendKey(m_form->DBGrid2->Widget(), Qt::Key_Up);
             Pump();
         },
         4, 5},
        {"category", [&] { Pick("SQL"); }, 1, 2},
        {"menu next in the category", [&] { m_form->Next1->Click(); }, 2, 2},
        {"all again", [&] { Pick("all"); }, 4, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(gauge->Progress(), s.progress);
        EXPECT_EQ(gauge->MaxValue(), s.max);
    }
}

TEST_F(MainWiringTest, ClockPanelClickSwapsItsModeAndHint)
{
    TPanelClock* clock = m_form->PanelClock1;
    EXPECT_EQ(clock->ClockWidth(), 60);
    EXPECT_GE(clock->Width(), 60);
    EXPECT_EQ(clock->AlertFont().Name(), "System");
    EXPECT_EQ(clock->AlertFont().Height(), -13);
    EXPECT_FALSE(clock->AlertMatchFont());
    struct Expect
    {
        TPanelMode mode;
        const char* hint;
        const char* hint2;
    };
    // A row describes the panel after as many clicks as there are rows above it: clock, then
    // resources after one click, then clock again after two. The two hints trade places with the
    // mode, and the third row proves that the swap goes back.
    const Expect states[] = {
        {pmClock, "Click to see system resources", "Click to see clock"},
        {pmResources, "Click to see clock", "Click to see system resources"},
        {pmClock, "Click to see system resources", "Click to see clock"},
    };
    for (const Expect& e : states) {
        SCOPED_TRACE(e.hint);
        EXPECT_EQ(clock->PanelMode(), e.mode);
        EXPECT_EQ(clock->Hint(), e.hint);
        EXPECT_EQ(clock->Hint2(), e.hint2);
        ClickAt(*clock, 10, 10);
        Pump();
    }
}

TEST_F(MainWiringTest, TableInformationOpensItsDialogOnTheTable)
{
    String caption, records, fontName;
    // The answer has to be in place before the menu click that opens the dialog. It runs while the
    // dialog is up and copies the values into locals, which are checked once the dialog has
    // closed.
    m_script.AnswerModal([&](TForm& dialog) {
        caption = dialog.Caption();
        fontName = dialog.Font().Name();
        if (auto* count = dynamic_cast<TLabel*>(dialog.FindComponent("NumRecs"))) {
            records = count->Caption();
        }
        return mrOk;
    });
    m_form->Tableinformation1->Click();
    Pump();
    ASSERT_EQ(m_script.ModalForms().size(), 1u);
    EXPECT_EQ(m_script.ModalForms()[0], "TMultPageDlg");
    EXPECT_EQ(caption, "qa.db");
    EXPECT_EQ(fontName, "System");
    EXPECT_EQ(records, "5");
    EXPECT_TRUE(m_script.Boxes().empty());
}

// The answer of the first record reads "The answer to question 10 is here.", so counting from 0
// "question" starts at 14 and is 8 long, and "here" starts at 29. The dialog is opened once and
// serves three searches: a hit, a hit made from the other page, and a miss that leaves the earlier
// selection alone.
TEST_F(MainWiringTest, AnswerSearchSelectsTheHitAndCopyPutsItOnTheClipboard)
{
    ClickTab(1);
    EXPECT_EQ(m_form->FindDialog1->Options(), TFindOptions{frFindNext});
    ClickAt(*m_form->QASearchSpeedButton, 12, 12);
    Pump();
    ASSERT_TRUE(m_form->FindDialog1->Showing());

    TDBMemo* answer = m_form->AnswerMemo;
    m_form->FindDialog1->SetFindText("QUESTION");
    // frMatchCase is not in the set, which is why the upper-case text finds the lower-case word.
    m_form->FindDialog1->SetOptions({frDown});
    m_form->FindDialog1->ClickFindNext();
    Pump();
    EXPECT_EQ(answer->SelStart(), 14);
    EXPECT_EQ(answer->SelLength(), 8);
    EXPECT_TRUE(answer->Focused());
    EXPECT_TRUE(m_form->CopyButton->Enabled());
    EXPECT_TRUE(m_script.Boxes().empty());

    // Emptying the clipboard first proves that the text comes from the key press. PressKey sends
    // it to the focused widget, so this step relies on the hit having given the answer view the
    // focus.
    QGuiApplication::clipboard()->clear();
    PressKey(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "question");

    // From the other page a hit brings the answers back into sight.
    ClickTab(0);
    m_form->FindDialog1->SetFindText("here");
    m_form->FindDialog1->ClickFindNext();
    Pump();
    EXPECT_EQ(m_form->TabbedNotebook1->ActivePage(), "&Question / Answers");
    EXPECT_EQ(answer->SelStart(), 29);
    EXPECT_TRUE(answer->Focused());
    EXPECT_TRUE(m_form->QASearchSpeedButton->Enabled());
    EXPECT_FALSE(m_form->CategoryComboBox->Enabled());

    m_form->FindDialog1->SetFindText("xyz");
    m_form->FindDialog1->ClickFindNext();
    Pump();
    ASSERT_EQ(m_script.Boxes().size(), 1u);
    EXPECT_EQ(m_script.Boxes()[0].Request.Text, "Cannot find \"xyz\".");
    EXPECT_EQ(m_script.Boxes()[0].Request.Icon, miNone);
    EXPECT_EQ(answer->SelStart(), 29);
    m_form->FindDialog1->CloseDialog();
}

// Both views hold a selection: "The" in the answer and "Quest" in the question, which has the
// focus. Copy has to take the latter, whichever of the three ways starts it.
TEST_F(MainWiringTest, CopyTakesOnlyTheFocusedViewsSelection)
{
    ClickTab(1);
    m_form->AnswerMemo->SetSelStart(0);
    m_form->AnswerMemo->SetSelLength(3);
    TDBMemo* question = m_form->QuestionMemo;
    question->SetFocus();
    Pump();
    SendKey(question->Widget(), Qt::Key_Home, QString(), Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) {
        SendKey(question->Widget(), Qt::Key_Right, QString(), Qt::ShiftModifier);
    }
    Pump();
    ASSERT_TRUE(m_form->CopyButton->Enabled());
    struct Case
    {
        const char* how;
        std::function<void()> copy;
    };
    const Case cases[] = {
        {"button", [&] { ClickAt(*m_form->CopyButton, 12, 12); }},
        {"menu", [&] { m_form->Copy1->Click(); }},
        {"Ctrl+Insert", [&] { PressKey(Qt::Key_Insert, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The text is reset for each way; otherwise the "Quest" left by the way before would let a
        // copy that does nothing pass.
        QGuiApplication::clipboard()->setText("before");
        c.copy();
        Pump();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Quest");
    }
}

// Two runs of the window on one INI file, each as start-up makes it and ended by Exit.
class OptionsAcrossRunsTest : public programtest::MainWindowTest
{
protected:
    void SetUp() override { programtest::WriteKnowledgeBase(m_dir / "qa.db", programtest::SampleRecords()); }

    // Makes one run from start to Exit, with act in the middle. The application is local to the
    // call and OpenWindow creates the forms in it, so m_form is valid only until Run returns; act
    // gets the window as an argument and must not keep it.
    void Run(const std::function<void(TMainForm&)>& act)
    {
        TApplication app;
        OpenWindow();
        act(*m_form);
        ClickAt(*m_form->ExitButton, 12, 12);
        Pump();
        EXPECT_TRUE(app.Terminated());
    }
};

TEST_F(OptionsAcrossRunsTest, BoundsFontsWidthsAndHintsComeBackAfterAClose)
{
    Run([&](TMainForm& form) {
        // Tooltips off through the Options window.
        m_script.AnswerModal([](TForm& options) {
            auto& window = static_cast<TOptionsForm&>(options);
            window.ShowHintsCheckBox->SetChecked(false);
            window.BitBtn1->Click();
            return mrOk;
        });
        ClickAt(*form.OptionsSpeedButton, 12, 12);
        Pump();
        EXPECT_FALSE(form.Panel1->ShowHint());

        // A font for the question view only, through the font command.
        m_script.AnswerModal([](TForm& targets) {
            static_cast<TSelectFontForm&>(targets).QuestionFieldCheckBox->SetChecked(true);
            return mrOk;
        });
        // Two answers are queued for one command: the target window's above and the font dialog's
        // here. Returning true stands for OK in the font dialog.
        m_script.AnswerCommonDialog([](TComponent& dialog) {
            TFont& font = static_cast<TFontDialog&>(dialog).Font();
            font.SetName("DejaVu Serif");
            font.SetSize(14);
            return true;
        });
        form.Font1->Click();
        Pump();
        EXPECT_EQ(form.QuestionMemo->Font().Name(), "DejaVu Serif");

        form.SetBounds(120, 90, 700, 500);
        form.Table1Topic->SetDisplayWidth(40);
        Pump();
    });
    // The file is read after the run has ended, since the bounds and the column width were set
    // without a save command and are stored on closing.
    const std::string ini = testsupport::ReadFile(m_dir / "vellumar.INI");
    EXPECT_NE(ini.find("Top=90"), std::string::npos) << ini;
    EXPECT_NE(ini.find("QuestionMemoFontName=DejaVu Serif"), std::string::npos) << ini;

    Run([&](TMainForm& form) {
        EXPECT_EQ(form.Left(), 120);
        EXPECT_EQ(form.Top(), 90);
        EXPECT_EQ(form.Width(), 700);
        EXPECT_EQ(form.Height(), 500);
        EXPECT_FALSE(form.Panel1->ShowHint());
        EXPECT_EQ(form.QuestionMemo->Font().Name(), "DejaVu Serif");
        EXPECT_EQ(form.QuestionMemo->Font().Size(), 14);
        EXPECT_NE(form.AnswerMemo->Font().Name(), "DejaVu Serif");
        EXPECT_EQ(form.Table1Topic->DisplayWidth(), 40);
        // The Options window shows the loaded record when it opens.
        bool boxShown = true;
        // boxShown starts as true, so the check for false also fails when the window never opens.
        m_script.AnswerModal([&](TForm& options) {
            boxShown = static_cast<TOptionsForm&>(options).ShowHintsCheckBox->Checked();
            return mrCancel;
        });
        form.SaveOptions1->Click();
        EXPECT_FALSE(boxShown);
    });
    EXPECT_TRUE(m_script.Boxes().empty());
}

TEST_F(OptionsAcrossRunsTest, DamagedIniFileOpensWithTheDesignedWindowAndIsRepaired)
{
    // The three texts break different things: numbers that are malformed, too large, empty or
    // negative; bytes without sections; and flag words that are neither True nor False.
    const char* damaged[] = {
        "[Position]\nHeight=abc\nWidth=99999999\nLeft=\nTop=1e5\n[Fonts]\nStringGridFontSize=-5\n",
        "\x01\x02 no sections at all \xff\n=\n[\n",
        "[AutomaticLoadOptions]\nLoad=maybe\n[Hints]\nShow=2\n",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        m_dir.Write("vellumar.INI", content);
        Run([&](TMainForm& form) {
            EXPECT_EQ(form.Width(), 660);
            EXPECT_EQ(form.Height(), 480);
            EXPECT_GT(form.DBGrid2->Font().Size(), 0);
            EXPECT_TRUE(form.Panel1->ShowHint());
            EXPECT_TRUE(form.Table1->Active());
        });
        const std::string ini = testsupport::ReadFile(m_dir / "vellumar.INI");
        // Closing wrote the designed width back: 99999999 in the first text has become 660, and
        // the unreadable height is gone.
        EXPECT_NE(ini.find("Width=660"), std::string::npos) << ini;
        EXPECT_EQ(ini.find("Height=abc"), std::string::npos) << ini;
    }
    EXPECT_TRUE(m_script.Boxes().empty());
}

} // namespace
