// The find handler and the copy command on a real offscreen window: a question and an answer
// memo on the second page of a tabbed notebook, searched through the real find dialog.
#include "forms/AnswerSearch.h"

#include "toolkit/Application.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/TabbedNotebook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Std(const String& s)
{
    return s.toStdString();
}

// Members initialise in declaration order, and that order matters here: app has to exist before it
// creates form, and form before Add passes it as owner to the controls below. Moving a control
// above form would hand Add an uninitialised pointer.
struct AnswerFindTest : ::testing::Test
{
    TApplication app;
    TDialogScript script;
    TForm* form{app.CreateForm<TForm>()};
    TTabbedNotebook* book{Add<TTabbedNotebook>(form, 0, 0, 400, 260)};
    TEdit* outside{Add<TEdit>(form, 10, 270, 100, 22)};
    // Reads the clipboard back by pasting into it.
    TMemo* clipboard{Add<TMemo>(form, 120, 270, 100, 22)};
    // Both memos stay null until the constructor body runs, because the notebook page that parents
    // them is only there once its tabs have been added.
    TMemo* question{nullptr};
    TMemo* answer{nullptr};
    TFindDialog* dialog{new TFindDialog(form)};
    // What the main window does to bring the answer view into sight.
    std::function<void()> showAnswerPage{[this] { book->SetPageIndex(1); }};

    AnswerFindTest()
    {
        form->SetBounds(0, 0, 420, 320);
        book->Pages().Add("&Topics");
        book->Pages().Add("&Question / Answers");
        // The second page has to be in front for the answer memo to take the focus: SetFocus
        // raises EInvalidOperation when a parent of the control is hidden.
        book->SetPageIndex(1);
        question = Add<TMemo>(book->Page(1), 5, 5, 380, 60);
        answer = Add<TMemo>(book->Page(1), 5, 70, 380, 150);
        for (TMemo* memo : {question, answer}) {
            memo->SetReadOnly(true);
            memo->SetScrollBars(ssVertical);
        }
        dialog->SetOptions({frFindNext});
        // The handler captures this and reads showAnswerPage when it runs, so a test that replaces
        // or clears that member changes what later searches do.
        dialog->OnFind = [this](TObject*) { AnswerFind(*dialog, *answer, showAnswerPage); };
        form->Show();
        form->SetFocus();
        app.ProcessMessages();
    }

    // The destructor body runs before the members are destroyed, so the dialog is closed while app
    // and script still exist.
    ~AnswerFindTest() override { dialog->CloseDialog(); }

    // Owner and parent differ on purpose: form owns the control wherever it sits, while parent
    // decides which window or page it appears on and so whether it can be focused.
    template <typename T> T* Add(TWinControl* parent, int left, int top, int width, int height)
    {
        auto* control = new T(form);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    // Types the search into the open dialog's window and presses Find Next.
    void FindNext(const String& s, TFindOptions options)
    {
        dialog->SetFindText(s);
        dialog->SetOptions(options);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its
        // own checks without a search having run.
        ASSERT_TRUE(dialog->Execute());
        // The dialog comes up and becomes the active window before the user can press it.
        app.ProcessMessages();
        dialog->ClickFindNext();
        app.ProcessMessages();
    }

    // The start is set first so that the length is counted from the new position. Call this after
    // SetText, since the offsets refer to the text then in the memo.
    void Select(TMemo& memo, int start, int length)
    {
        memo.SetSelStart(start);
        memo.SetSelLength(length);
    }

    // Clearing first keeps text from an earlier call out of the result, so what is returned comes
    // from this paste alone.
    String ClipboardText()
    {
        clipboard->Clear();
        clipboard->PasteFromClipboard();
        return clipboard->Text();
    }

    // The text goes through the memo's selection because CopyToClipboard takes what is selected
    // there. It overwrites the helper memo, not the question or the answer.
    void SetClipboardText(const String& text)
    {
        clipboard->SetText(text);
        clipboard->SelectAll();
        clipboard->CopyToClipboard();
    }
};

} // namespace

TEST_F(AnswerFindTest, FindNextSelectsEachHitInTurnAndFocusesTheAnswer)
{
    // Line breaks count as one character each, as the memo's selection counts them.
    answer->SetText("First line\r\nThe answer, the ANSWER.\r\nanswers end");
    // The focus starts outside the notebook, so the first focus check passes only if the search
    // itself moved it to the answer.
    outside->SetFocus();
    app.ProcessMessages();

    struct Step
    {
        String s;
        TFindOptions options;
        int selStart;
        String selText;
    };
    // Offsets with one character per break: "First line" fills 0 to 9, the break is 10, "The "
    // starts at 11, so the hits lie at 15, 27 and 35. The whole-word step goes from 15 to 27. The
    // last step searches upward from 27 and finds "line" at 6, with the match running across the
    // break.
    const std::vector<Step> steps = {
        {"answer", {frDown}, 15, "answer"},      {"answer", {frDown}, 27, "ANSWER"},
        {"answer", {frDown}, 35, "answer"},      {"answer", {}, 27, "ANSWER"},
        {"answer", {frMatchCase}, 15, "answer"}, {"answer", {frDown, frWholeWord}, 27, "ANSWER"},
        {"line\nThe", {}, 6, "line\nThe"},
    };
    // The steps depend on their order: each search starts from the selection the previous one
    // left, so removing or moving a row changes the offsets expected after it.
    for (const Step& step : steps) {
        FindNext(step.s, step.options);
        EXPECT_EQ(answer->SelStart(), step.selStart) << Std(step.s);
        EXPECT_EQ(Std(answer->SelText()), Std(step.selText));
        EXPECT_TRUE(answer->Focused()) << "the hit is shown in the focused answer view";
    }
    EXPECT_TRUE(dialog->Showing()) << "the dialog stays open";
    EXPECT_TRUE(script.Boxes().empty());
}

TEST_F(AnswerFindTest, NotFoundShowsThePlainBoxAndKeepsTheSelection)
{
    struct Case
    {
        const char* what;
        String answerText;
        int selStart;
        int selLength;
        String s;
        TFindOptions options;
    };
    // Most rows start from a caret or selection that a stray reset would alter. In the third, the
    // search begins at 3 + 2 = 5, and the "abc" at 6 is refused because "d" follows it.
    const std::vector<Case> cases = {
        {"caret at the end, searching down", "abc and abc", 11, 0, "abc", {frDown}},
        {"before the first hit, searching up", "abc and abc", 0, 3, "abc", {}},
        {"only inside longer words", "xabcx abcd", 3, 2, "abc", {frDown, frWholeWord}},
        {"other case with match case", "ABC", 0, 0, "abc", {frDown, frMatchCase}},
        {"empty answer text", "", 0, 0, "abc", {frDown}},
    };
    for (const Case& c : cases) {
        // Recorded boxes pile up across searches, so they are cleared for each row to let the
        // count of one below refer to this search alone.
        script.Clear();
        answer->SetText(c.answerText);
        Select(*answer, c.selStart, c.selLength);
        FindNext(c.s, c.options);
        ASSERT_EQ(script.Boxes().size(), 1u) << c.what;
        const TMessageRequest& box = script.Boxes()[0].Request;
        EXPECT_EQ(Std(box.Text), "Cannot find \"abc\".") << c.what;
        EXPECT_EQ(box.Icon, miNone);
        EXPECT_EQ(box.Buttons, std::vector<int>{IDOK});
        EXPECT_EQ(answer->SelStart(), c.selStart) << c.what;
        EXPECT_EQ(answer->SelLength(), c.selLength) << c.what;
    }
}

// The handler is called directly, without opening the dialog, and its page callback is left at the
// default. An empty search text still gives the ordinary message, with nothing between the quotes,
// and leaves the selection alone.
TEST_F(AnswerFindTest, EmptySearchTextCountsAsNotFound)
{
    answer->SetText("some text");
    Select(*answer, 2, 3);
    dialog->SetFindText("");
    AnswerFind(*dialog, *answer);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(Std(script.Boxes()[0].Request.Text), "Cannot find \"\".");
    EXPECT_EQ(answer->SelStart(), 2);
    EXPECT_EQ(answer->SelLength(), 3);
}

TEST_F(AnswerFindTest, HitOnAHiddenPageIsSelectedWithoutAFocusError)
{
    struct Case
    {
        const char* what;
        bool showPage;
        int pageAfter;
        bool focused;
    };
    // The row with the callback has to come first, because the other one clears showAnswerPage and
    // nothing restores it within the test.
    const std::vector<Case> cases = {
        {"the window brings the page into sight", true, 1, true},
        {"the page stays hidden", false, 0, false},
    };
    answer->SetText("one two three");
    for (const Case& c : cases) {
        script.Clear();
        book->SetPageIndex(0);
        outside->SetFocus();
        // The caret goes back to 0 for each row. The first row leaves "two" selected at 4 to 7,
        // and a downward search from 7 would find nothing.
        Select(*answer, 0, 0);
        app.ProcessMessages();
        if (!c.showPage) {
            showAnswerPage = nullptr;
        }
        FindNext("two", {frDown});
        EXPECT_TRUE(script.Boxes().empty()) << c.what;
        EXPECT_EQ(answer->SelStart(), 4) << c.what;
        EXPECT_EQ(answer->SelLength(), 3) << c.what;
        EXPECT_EQ(book->PageIndex(), c.pageAfter) << c.what;
        EXPECT_EQ(answer->Focused(), c.focused) << c.what;
    }
}

TEST_F(AnswerFindTest, CopyTakesOnlyTheFocusedViewsSelection)
{
    question->SetText("Which table holds the answers?");
    answer->SetText("The QA table\nholds them.");
    // Both memos hold a selection at the same time, "table" at 6 and "QA" at 4, so only the focus
    // can decide which one is copied.
    Select(*question, 6, 5);
    Select(*answer, 4, 2);
    struct Case
    {
        const char* what;
        TWinControl* focus;
        String clipboard;
    };
    const std::vector<Case> cases = {
        {"question focused", question, "table"},
        {"answer focused", answer, "QA"},
        {"neither focused", outside, "unchanged"},
    };
    for (const Case& c : cases) {
        // A known text is put on the clipboard before each copy. With neither memo focused it must
        // come back as it was, which shows that nothing was copied.
        SetClipboardText("unchanged");
        c.focus->SetFocus();
        app.ProcessMessages();
        CopySelection(*question, *answer);
        EXPECT_EQ(Std(ClipboardText()), Std(c.clipboard)) << c.what;
    }

    // Line breaks arrive as the platform's plain-text line breaks.
    Select(*answer, 7, 11);
    answer->SetFocus();
    app.ProcessMessages();
    CopySelection(*question, *answer);
    // The selection from 7 with length 11 covers "table" (5), the break (1) and "holds" (5).
    EXPECT_EQ(Std(ClipboardText()), "table\nholds");
}
