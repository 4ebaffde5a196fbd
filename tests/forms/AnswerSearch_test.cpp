// The answer-text search over plain text: directions, repeated searches from the last hit, case
// folding and the whole-word rules, with the odd selections and search texts a caller can pass.
//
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

#include "support/ApplicationTest.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the answer search on two levels. Tables of cases go through ExpectCases straight into
// FindInBuffer, which takes a text, a selection and options and gives back the offset of a hit or
// nothing, with no window involved. The AnswerFindTest fixture builds a form whose find dialog
// calls AnswerFind, so a press of Find Next travels from the dialog through the handler to the
// memo's selection and focus or to a message box. The selection one search leaves is where the
// next one starts, so the order of steps within a test matters.
const TFindOptions kUp{};
const TFindOptions kDown{frDown};
const TFindOptions kUpWhole{frWholeWord};
const TFindOptions kDownWhole{frDown, frWholeWord};

// One search as plain values. An unset hit means that nothing is to be found, which keeps that
// result apart from a hit at offset 0.
struct BufferCase
{
    const char* what;
    String text;
    int selStart;
    int selLength;
    String s;
    TFindOptions options;
    std::optional<int> hit;
};

void ExpectCases(const std::vector<BufferCase>& cases)
{
    for (const BufferCase& c : cases) {
        EXPECT_EQ(FindInBuffer(c.text, c.selStart, c.selLength, c.s, c.options), c.hit)
            << c.what << ": \"" << c.s.toStdString() << "\" in \"" << c.text.toStdString() << "\"";
    }
}

} // namespace

// Downward the search starts at selStart + selLength; upward a hit has to end at or before
// selStart. Handing back the last hit as the selection therefore moves on: with (5, 3) selected,
// down looks from 8 and finds 9, while up finds 0.
TEST(FindInBuffer, StepsFromHitToHitInBothDirections)
{
    // "abc xabc abc": hits at 0, 5 and 9.
    const String t = "abc xabc abc";
    // The "aaaa" rows pin both limits. Up from (2, 2), the "aa" at 0 ends exactly at 2 and counts,
    // while the one at 1 would end at 3. Down from (0, 1), "aaa" also fits at 0 but is reported at
    // 1.
    ExpectCases({
        {"down from the caret at 0", t, 0, 0, "abc", kDown, 0},
        {"down after the first hit", t, 0, 3, "abc", kDown, 5},
        {"down after the second hit", t, 5, 3, "abc", kDown, 9},
        {"down after the last hit", t, 9, 3, "abc", kDown, std::nullopt},
        {"down with the caret at the end", t, 12, 0, "abc", kDown, std::nullopt},
        {"down, hit ending at the end of the text", t, 10, 0, "c", kDown, 11},
        {"up from the end", t, 12, 0, "abc", kUp, 9},
        {"up before the last hit", t, 9, 3, "abc", kUp, 5},
        {"up before the second hit", t, 5, 3, "abc", kUp, 0},
        {"up before the first hit", t, 0, 3, "abc", kUp, std::nullopt},
        {"up from a selection: a hit may end where it begins, not inside it", "aaaa", 2, 2, "aa", kUp, 0},
        {"down from inside a selection's text starts after it", "aaaa", 0, 1, "aaa", kDown, 1},
        {"search text longer than the text", "ab", 0, 0, "abc", kDown, std::nullopt},
        {"search text longer than the text, up", "ab", 2, 0, "abc", kUp, std::nullopt},
        {"line breaks are characters of the text", "one\ntwo\nthree", 0, 0, "two\nth", kDown, 4},
    });
}

// The two spellings of the fruit stand at 11 (capital) and 21 (small). Starting at 12 leaves the
// capital one behind the caret, so the folded search has to reach 21; with match case a start at 0
// passes over 11 by itself.
TEST(FindInBuffer, FoldsCaseUnlessMatchCaseIsSet)
{
    const String t = QString::fromUtf8("Ärger über Äpfel und äpfel");
    ExpectCases({
        {"small a with diaeresis finds its capital", t, 0, 0, QString::fromUtf8("äpfel"), kDown, 11},
        {"capital finds the small letter", t, 12, 0, QString::fromUtf8("ÄPFEL"), kDown, 21},
        {"folded backward too", t, 26, 0, QString::fromUtf8("ärger"), kUp, 0},
        {"match case keeps them apart", t, 0, 0, QString::fromUtf8("äpfel"), {frDown, frMatchCase}, 21},
        {"match case, capital only", t, 0, 0, QString::fromUtf8("Äpfel"), {frDown, frMatchCase}, 11},
        {"match case, nothing in that case", t, 0, 0, "ÜBER", {frDown, frMatchCase}, std::nullopt},
        // Letters outside the basic plane are surrogate pairs; both halves fold together.
        {"Deseret small letter finds its capital", QString::fromUtf8("x \U00010428y"), 0, 0,
         QString::fromUtf8("\U00010400Y"), kDown, 2},
    });
}

// A hit is a whole word when a separator or the edge of the text stands on each side. In "abcd
// abc", upward from 4, the "abc" at 0 has the edge on its left but a d at offset 3 on its right,
// so it is refused.
TEST(FindInBuffer, WholeWordNeedsSeparatorsAroundTheHit)
{
    // Accented letters end a word here, so "éabc naïve" has "abc" as a word at 1, right behind the
    // é, and "na" at 5, cut off by the ï at 7.
    ExpectCases({
        {"only inside longer words", "abcd xabcx", 0, 0, "abc", kDownWhole, std::nullopt},
        {"only inside longer words, up", "abcd xabcx", 10, 0, "abc", kUpWhole, std::nullopt},
        {"the separated occurrence", "abcd xabc abc. end", 0, 0, "abc", kDownWhole, 10},
        {"the separated occurrence, up", "abc. xabc abcd", 14, 0, "abc", kUpWhole, 0},
        {"a word ending the text", "xy abc", 0, 0, "abc", kDownWhole, 3},
        {"the end of a longer word ending the text", "foobar", 0, 0, "bar", kDownWhole, std::nullopt},
        {"the start of a longer word at offset 0, up", "foobar", 6, 0, "foo", kUpWhole, std::nullopt},
        {"word at offset 0 ended inside the search range, up", "abcd abc", 4, 0, "abc", kUpWhole,
         std::nullopt},
        {"accented letters separate words", QString::fromUtf8("éabc naïve"), 0, 0, "abc", kDownWhole, 1},
        {"accented letter ends the word", QString::fromUtf8("éabc naïve"), 0, 0, "na", kDownWhole, 5},
        {"line breaks separate words, up", "abc\nabc", 7, 0, "abc", kUpWhole, 4},
        {"whole word and match case together", "Abc abc", 0, 0, "abc", {frDown, frWholeWord, frMatchCase}, 4},
        {"digits are word characters", "abc1 abc", 0, 0, "abc", kDownWhole, 5},
        {"up, stepping over several words", "abc one two three", 17, 0, "abc", kUpWhole, 0},
    });
}

// Going down, the rest of the word under the starting point is skipped first, even from its first
// letter: in "abc def abc" a start at 0 gives 8.
TEST(FindInBuffer, WholeWordDownPassesOverTheWordItStartsOn)
{
    // The end of the selection decides what is skipped. (0, 4) in "foo bar baz" ends on the b of
    // "bar", so that word is lost to the search; (0, 3) in "abc abc" ends on the blank, nothing is
    // skipped and the neighbouring word at 4 is found.
    ExpectCases({
        {"caret at offset 0 on the only word", "abc def", 0, 0, "abc", kDownWhole, std::nullopt},
        {"caret at offset 0 finds the next one", "abc def abc", 0, 0, "abc", kDownWhole, 8},
        {"the same word from behind it", "abc def", 7, 0, "abc", kUpWhole, 0},
        {"selection ending where the word begins", "foo bar baz", 0, 4, "bar", kDownWhole,
         std::nullopt},
        {"caret inside a word skips it", "xabc abc", 1, 0, "abc", kDownWhole, 5},
        {"repeated after a whole-word hit", "abc abc", 0, 3, "abc", kDownWhole, 4},
    });
}

// With separators in front, no word begins at offset 0, so the search has to stop at the edge of
// the text without a result instead of looking for one more word. Leading blanks do not hide a
// later word: "  abc" gives 2.
TEST(FindInBuffer, UpwardWholeWordEndsAtATextStartingWithSeparators)
{
    // Each of these runs the backward scan down to offset 0 without a hit.
    ExpectCases({
        {"quote first", "\"foo\" bar", 9, 0, "baz", kUpWhole, std::nullopt},
        {"line break first", "\nfoo bar", 8, 0, "baz", kUpWhole, std::nullopt},
        {"separators only", " ... ", 5, 0, "a", kUpWhole, std::nullopt},
        {"accented letter first", QString::fromUtf8("Ä b"), 3, 0, "x", kUpWhole, std::nullopt},
        {"a word after the leading separators is still found", "  abc", 5, 0, "abc", kUpWhole, 2},
        {"caret at offset 1 behind a separator", " abc", 1, 0, "a", kUpWhole, std::nullopt},
    });
}

// A selection outside the text is refused, not clipped. The "a" at 0 ends in front of the
// selection (1, 5), and (2, -2) adds up to a start at 0 where "a" stands, yet both give no hit. An
// empty search text does not match everywhere but nowhere.
TEST(FindInBuffer, EmptyInputsAndSelectionsOutsideTheTextFindNothing)
{
    ExpectCases({
        {"empty search text", "abc", 0, 0, "", kDown, std::nullopt},
        {"empty search text, up", "abc", 3, 0, "", kUp, std::nullopt},
        {"empty text", "", 0, 0, "abc", kDown, std::nullopt},
        {"empty text, up", "", 0, 0, "abc", kUpWhole, std::nullopt},
        {"selection beyond the text", "abc", 5, 0, "c", kUp, std::nullopt},
        {"selection running past the text", "abc", 1, 5, "a", kUp, std::nullopt},
        {"negative start", "abc", -1, 0, "a", kDown, std::nullopt},
        {"negative length", "abc", 2, -2, "a", kDown, std::nullopt},
    });
}

// The characters sit at the edges of the ASCII ranges: 0, 9, A, Z, a and z are inside, and the
// second list holds their direct neighbours, such as the slash before 0 and the colon after 9. A
// range that is off by one fails here.
TEST(WordSeparators, AreAllButAsciiLettersAndDigits)
{
    for (QChar c : QString::fromUtf8("09AZaz")) {
        EXPECT_FALSE(WordSeparators.Contains(c)) << int(c.unicode());
    }
    for (QChar c : QString::fromUtf8(" \n\r\t_-./:@[`{äÄéß")) {
        EXPECT_TRUE(WordSeparators.Contains(c)) << int(c.unicode());
    }
    EXPECT_TRUE(WordSeparators.Contains(QChar(0)));
}

// The search text goes in as typed: a %1 in it is not taken for a placeholder, and its quotes are
// not escaped.
TEST(AnswerSearchTexts, NotFoundMessageQuotesTheSearchText)
{
    EXPECT_EQ(CannotFindMessage("abc"), "Cannot find \"abc\".");
    EXPECT_EQ(CannotFindMessage("%1 \"x\""), "Cannot find \"%1 \"x\"\".");
}

namespace {

std::string Std(const String& s)
{
    return s.toStdString();
}

// The controls are made in two stages. The notebook, the outside edit, the clipboard memo and the
// dialog come from member initialisers, in the order declared. The question and answer memos need
// a notebook page as parent, so they stay null until the constructor has added the pages.
struct AnswerFindTest : testsupport::FormTest
{
    TTabbedNotebook* book{Add<TTabbedNotebook>(form, 0, 0, 400, 260)};
    TEdit* outside{Add<TEdit>(form, 10, 270, 100, 22)};
    // Reads the clipboard back by pasting into it.
    TMemo* clipboard{Add<TMemo>(form, 120, 270, 100, 22)};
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
        book->SetPageIndex(1);
        question = Add<TMemo>(book->Page(1), 5, 5, 380, 60);
        answer = Add<TMemo>(book->Page(1), 5, 70, 380, 150);
        for (TMemo* memo : {question, answer}) {
            memo->SetReadOnly(true);
            memo->SetScrollBars(ssVertical);
        }
        dialog->SetOptions({frFindNext});
        // showAnswerPage is read through this at each find, so a test can still replace or clear
        // it after construction.
        dialog->OnFind = [this](TObject*) { AnswerFind(*dialog, *answer, showAnswerPage); };
        form->Show();
        form->SetFocus();
        app.ProcessMessages();
    }

    ~AnswerFindTest() override { dialog->CloseDialog(); }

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
        // Text and options are set anew before each Execute, which also has to succeed while the
        // dialog is still open from an earlier search.
        dialog->SetFindText(s);
        dialog->SetOptions(options);
        ASSERT_TRUE(dialog->Execute());
        // The dialog comes up and becomes the active window before the user can press it.
        app.ProcessMessages();
        dialog->ClickFindNext();
        app.ProcessMessages();
    }

    void Select(TMemo& memo, int start, int length)
    {
        memo.SetSelStart(start);
        memo.SetSelLength(length);
    }

    String ClipboardText()
    {
        // SetClipboardText leaves its text in this same memo, so it is emptied first; otherwise
        // the paste would mix with the old content.
        clipboard->Clear();
        clipboard->PasteFromClipboard();
        return clipboard->Text();
    }

    void SetClipboardText(const String& text)
    {
        clipboard->SetText(text);
        clipboard->SelectAll();
        clipboard->CopyToClipboard();
    }
};

} // namespace

// Each step starts from the selection the previous one left, so the steps cannot be reordered.
// With a line break counted as one, the second line begins at 11 and the third at 35, which puts
// "answer" at 15 and "ANSWER" at 27.
TEST_F(AnswerFindTest, FindNextSelectsEachHitInTurnAndFocusesTheAnswer)
{
    // Line breaks count as one character each, as the memo's selection counts them.
    answer->SetText("First line\r\nThe answer, the ANSWER.\r\nanswers end");
    // The focus starts elsewhere, so the first Focused() check proves that the find moved it.
    outside->SetFocus();
    app.ProcessMessages();

    struct Step
    {
        String s;
        TFindOptions options;
        int selStart;
        String selText;
    };
    // Down goes from 15 to 27 and on to 35, where the hit is only the front of "answers". Up
    // returns to 27 and, with match case, to 15. Whole word down then accepts 27, between a blank
    // and a full stop. The last step searches up and matches 6 to 14, across a line break.
    const std::vector<Step> steps = {
        {"answer", {frDown}, 15, "answer"},      {"answer", {frDown}, 27, "ANSWER"},
        {"answer", {frDown}, 35, "answer"},      {"answer", {}, 27, "ANSWER"},
        {"answer", {frMatchCase}, 15, "answer"}, {"answer", {frDown, frWholeWord}, 27, "ANSWER"},
        {"line\nThe", {}, 6, "line\nThe"},
    };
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
    // In the whole-word row the selection ends at 5, on the blank, so no word is skipped and
    // "abcd" is refused only for being longer than "abc".
    const std::vector<Case> cases = {
        {"caret at the end, searching down", "abc and abc", 11, 0, "abc", {frDown}},
        {"before the first hit, searching up", "abc and abc", 0, 3, "abc", {}},
        {"only inside longer words", "xabcx abcd", 3, 2, "abc", {frDown, frWholeWord}},
        {"other case with match case", "ABC", 0, 0, "abc", {frDown, frMatchCase}},
        {"empty answer text", "", 0, 0, "abc", {frDown}},
    };
    for (const Case& c : cases) {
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

TEST_F(AnswerFindTest, EmptySearchTextCountsAsNotFound)
{
    answer->SetText("some text");
    Select(*answer, 2, 3);
    dialog->SetFindText("");
    // Calls the handler directly, with no dialog window open and without the optional callback
    // that brings the page into sight.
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
    // The order matters: the second case clears showAnswerPage for the rest of the test, so the
    // case that needs it comes first.
    const std::vector<Case> cases = {
        {"the window brings the page into sight", true, 1, true},
        {"the page stays hidden", false, 0, false},
    };
    answer->SetText("one two three");
    for (const Case& c : cases) {
        script.Clear();
        book->SetPageIndex(0);
        outside->SetFocus();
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

// Both memos keep a selection throughout, so the focus alone decides what is copied.
TEST_F(AnswerFindTest, CopyTakesOnlyTheFocusedViewsSelection)
{
    question->SetText("Which table holds the answers?");
    answer->SetText("The QA table\nholds them.");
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
        // A known text goes onto the clipboard before each case, so a copy that did nothing can be
        // told from one that took a selection.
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
    // Eleven characters from offset 7 are "table", one line break and "holds".
    EXPECT_EQ(Std(ClipboardText()), "table\nholds");
}
