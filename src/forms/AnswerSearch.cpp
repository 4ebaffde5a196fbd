#include "forms/AnswerSearch.h"

#include "system/TextCase.h"
#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/MessageSeam.h"

#include <algorithm>

namespace {

bool IsSeparatorAt(const String& buffer, qsizetype index)
{
    return WordSeparators.Contains(buffer[index]);
}

bool IsWordStart(const String& buffer, qsizetype position)
{
    return !IsSeparatorAt(buffer, position) && (position == 0 || IsSeparatorAt(buffer, position - 1));
}

bool IsWordEnd(const String& buffer, qsizetype end)
{
    return end == buffer.size() || IsSeparatorAt(buffer, end);
}

// The case map, applied to the characters compared only: each folds exactly as it does in the
// whole text upper-cased (surrogate pairs as one character), one character for one character,
// so offsets stay those of the text.
bool MatchesAt(const String& buffer, qsizetype position, const String& s, bool matchCase)
{
    const qsizetype length = s.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = matchCase ? buffer[position + i] : AnsiUpperCharAt(buffer, position + i);
        if (c != s[i]) {
            return false;
        }
    }
    return true;
}

bool CanTakeFocus(const TWinControl& control)
{
    const TForm* form = control.ParentForm();
    return form && form->CanFocus() && control.CanFocus();
}

} // namespace

void SkipToWordStart(const String& buffer, qsizetype& position, qsizetype& count, int direction)
{
    if (direction > 0) {
        // Forward, the word the position stands on is passed over, also when the position is
        // its first character (the caret at offset 0, or a selection ending right before it):
        // a downward whole-word search looks for the next word, and finds that one only when
        // searching up from behind it.
        while (count > 0 && !IsSeparatorAt(buffer, position)) {
            ++position;
            --count;
        }
        while (count > 0 && IsSeparatorAt(buffer, position)) {
            ++position;
            --count;
        }
        return;
    }
    // Backward the count equals the position, so the character before it exists while count
    // is above 0. Looking at that character, instead of overshooting onto the separator and
    // stepping back, keeps the position from ever moving forward again: a text that begins
    // with a separator would otherwise send the search back and forth at its start for ever.
    while (count > 0 && IsSeparatorAt(buffer, position)) {
        --position;
        --count;
    }
    while (count > 0 && !IsSeparatorAt(buffer, position - 1)) {
        --position;
        --count;
    }
}

std::optional<int> FindInBuffer(const String& buffer, int selStart, int selLength, String s,
                                TFindOptions options)
{
    const qsizetype n = buffer.size();
    const qsizetype length = s.size();
    if (n <= 0 || length == 0) {
        return std::nullopt;
    }
    if (selStart < 0 || selLength < 0 || qsizetype(selStart) + selLength > n) {
        return std::nullopt;
    }

    const bool down = options.Contains(frDown);
    const int direction = down ? 1 : -1;
    // count: the candidate positions left after the current one. Forward it reaches 0 where a
    // hit would end at the end of the text; backward where a hit would start at offset 0.
    qsizetype position = 0;
    qsizetype count = 0;
    if (down) {
        position = qsizetype(selStart) + selLength;
        count = n - position - length;
    } else {
        position = qsizetype(selStart) - length;
        count = position;
    }
    if (count < 0 || position < 0 || position > n) {
        return std::nullopt;
    }

    const bool matchCase = options.Contains(frMatchCase);
    const bool wholeWord = options.Contains(frWholeWord);
    if (!matchCase) {
        s = AnsiUpperCase(s);
    }

    while (count >= 0) {
        if (wholeWord) {
            SkipToWordStart(buffer, position, count, direction);
        }
        const bool matches = MatchesAt(buffer, position, s, matchCase);
        // The word tests look at the text itself, not its folded form, so that folding cannot
        // turn a separator into a letter.
        if (matches &&
            (!wholeWord || (IsWordStart(buffer, position) && IsWordEnd(buffer, position + length)))) {
            return static_cast<int>(position);
        }
        position += direction;
        --count;
    }
    return std::nullopt;
}

bool FindInMemo(TCustomMemo& view, const String& s, TFindOptions options)
{
    if (s.isEmpty()) {
        return false;
    }
    const String text = view.Text();
    if (text.isEmpty()) {
        return false;
    }
    const std::optional<int> hit = FindInBuffer(text, view.SelStart(), view.SelLength(), s, options);
    if (!hit) {
        return false;
    }
    view.SetSelStart(*hit);
    view.SetSelLength(static_cast<int>(s.size()));
    return true;
}

String CannotFindMessage(const String& s)
{
    return QStringLiteral("Cannot find \"") + s + QStringLiteral("\".");
}

void AnswerFind(TFindDialog& dialog, TCustomMemo& answer, const std::function<void()>& showAnswerView)
{
    const String s = dialog.FindText();
    if (!FindInMemo(answer, s, dialog.Options())) {
        ShowMessage(CannotFindMessage(s));
        return;
    }
    if (!CanTakeFocus(answer) && showAnswerView) {
        showAnswerView();
    }
    // A view that is still out of sight keeps its hit selected; asking it to take the focus
    // would only raise the platform's focus error at the user.
    if (CanTakeFocus(answer)) {
        answer.SetFocus();
    }
}

void CopySelection(TCustomMemo& question, TCustomMemo& answer)
{
    if (question.Focused()) {
        question.CopyToClipboard();
    }
    if (answer.Focused()) {
        answer.CopyToClipboard();
    }
}
