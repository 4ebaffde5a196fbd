#pragma once

// Searching the answer text of the current record for a phrase, and copying the selected text of
// the question or answer view. The main window's find and copy handlers call these; the search
// never moves to another record.
#include "system/String.h"
#include "toolkit/FindDialog.h"

#include <functional>
#include <optional>

class TCustomMemo;

// Characters that separate words: everything but the ASCII letters and digits, so blanks,
// punctuation, line breaks and all letters beyond ASCII (accented ones included) end a word.
class TWordSeparators
{
public:
    constexpr bool Contains(QChar c) const
    {
        const char16_t u = c.unicode();
        return !((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'));
    }
};
inline constexpr TWordSeparators WordSeparators;

// Moves `position` on to where a whole word may begin, lowering `count` (the candidate
// positions left after the current one) by each step and never below 0. Forward (direction +1)
// it leaves a word the position stands inside and skips the separators after it; a position
// at the first character of a word stays. Backward (-1) it skips separators and then goes back
// to the first character of the word it reached.
void SkipToWordStart(const String& buffer, qsizetype& position, qsizetype& count, int direction);

// Where the next hit of `s` lies in `buffer`, searching from the selection (start and length in
// characters of `buffer`): with frDown from just after the selection toward the end, otherwise
// from the last position whose hit ends where the selection begins toward the start. Without
// frMatchCase both sides are compared upper-cased one character for one character, so offsets
// stay those of `buffer`. With frWholeWord a hit must begin at the first character of a word
// and be followed by a separator or the end of the text, at the ends of the text too. None for
// an empty `s` or buffer, or a selection outside the buffer.
std::optional<int> FindInBuffer(const String& buffer, int selStart, int selLength, String s,
                                TFindOptions options);

// Searches the view's text from its selection and selects the hit; false (selection unchanged)
// when there is none.
bool FindInMemo(TCustomMemo& view, const String& s, TFindOptions options);

// The text of the box that reports a search text not found.
String CannotFindMessage(const String& s);

// The find dialog's Find Next: searches `answer` with the dialog's text and options. A hit is
// selected and the view gets the focus so the user sees it; when the view cannot take the focus
// (its page is not shown) `showAnswerView` runs first to bring it into sight, and if the view
// still cannot take it the hit stays selected without the focus. A miss shows the plain
// "Cannot find" box and leaves the selection as it was.
void AnswerFind(TFindDialog& dialog, TCustomMemo& answer, const std::function<void()>& showAnswerView = {});

// Copies the selection of whichever of the two views has the focus; nothing when neither has.
void CopySelection(TCustomMemo& question, TCustomMemo& answer);
