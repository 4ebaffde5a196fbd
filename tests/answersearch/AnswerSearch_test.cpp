// The answer-text search over plain text: directions, repeated searches from the last hit, case
// folding and the whole-word rules, with the odd selections and search texts a caller can pass.
#include "forms/AnswerSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Lets GoogleTest print strings readably when a comparison fails. It finds PrintTo through the
// argument's namespace, so this has to stay in the global one beside QString; inside the unnamed
// namespace below it would not be found.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// There is no flag for upward: leaving out frDown means a backward search, and leaving out
// frMatchCase means case is folded.
const TFindOptions kUp{};
const TFindOptions kDown{frDown};
const TFindOptions kUpWhole{frWholeWord};
const TFindOptions kDownWhole{frDown, frWholeWord};

// One search and its expected result. The hit is optional because offset 0 is a valid position, so
// "not found" needs a value of its own.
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

// Rows are independent, since each carries its own selection, and EXPECT lets the remaining rows
// run after a failure. Failures are reported at the line in this helper, so the text in what is
// needed to tell the rows apart.
void ExpectCases(const std::vector<BufferCase>& cases)
{
    for (const BufferCase& c : cases) {
        EXPECT_EQ(FindInBuffer(c.text, c.selStart, c.selLength, c.s, c.options), c.hit)
            << c.what << ": \"" << c.s.toStdString() << "\" in \"" << c.text.toStdString() << "\"";
    }
}

} // namespace

// A downward search starts at selStart + selLength, and an upward hit must end at or before
// selStart. That is why searching again from a selected hit moves on instead of finding it again.
TEST(FindInBuffer, StepsFromHitToHitInBothDirections)
{
    // "abc xabc abc": hits at 0, 5 and 9.
    const String t = "abc xabc abc";
    // Selection 5 with length 3 searches down from 8 and finds 9. Upward from 9, the hit at 5 ends
    // at 8 and is accepted. In "aaaa" with the selection at 2, "aa" at 0 ends exactly at 2, while
    // the one at 1 would reach into the selection.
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

TEST(FindInBuffer, FoldsCaseUnlessMatchCaseIsSet)
{
    const String t = QString::fromUtf8("Ärger über Äpfel und äpfel");
    // Offsets count UTF-16 units, so "Ä" takes one: the capital word is at 11 and the small one at
    // 21. Starting at 12 skips the first. The Deseret letter takes two units, but its hit still
    // begins at 2, after "x ".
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

// A hit counts when each side is a separator or an edge of the text. The neighbour is looked up in
// the full text, not just the searched part: upward from 4 in "abcd abc", the "abc" at 0 is
// refused because of the "d" at 3.
TEST(FindInBuffer, WholeWordNeedsSeparatorsAroundTheHit)
{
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

// A whole-word search downward first skips the word characters at its starting point, unlike a
// plain one, which can hit right there. From 0 in "abc def abc" the result is 8, not 0. After a
// hit at 0 with length 3 the start is the space at 3, so no word is skipped and 4 is found.
TEST(FindInBuffer, WholeWordDownPassesOverTheWordItStartsOn)
{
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

// Leading separators mean no word begins at offset 0, so the backward search has to end at the
// edge of the text by itself. They must not hide a later word either: in "  abc" the hit at 2 ends
// at the caret, 5.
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

// A bad selection is refused as a whole, even where a match would be in reach. With start 1 and
// length 5 the "a" at 0 lies before the selection, yet the end at 6 passes the text length of 3.
// Start 2 with length -2 adds up to a valid 0, so the length needs its own check.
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

TEST(WordSeparators, AreAllButAsciiLettersAndDigits)
{
    // These are the first and last characters of the three ranges, where an off-by-one error would
    // show.
    for (QChar c : QString::fromUtf8("09AZaz")) {
        EXPECT_FALSE(WordSeparators.Contains(c)) << int(c.unicode());
    }
    // The characters / : @ [ ` { sit directly beside those ranges in ASCII. Accented letters count
    // as separators too, which is why "abc" in "éabc" passes as a whole word.
    for (QChar c : QString::fromUtf8(" \n\r\t_-./:@[`{äÄéß")) {
        EXPECT_TRUE(WordSeparators.Contains(c)) << int(c.unicode());
    }
    // The null character is tested separately because a C string literal passed to fromUtf8 ends
    // at its first null.
    EXPECT_TRUE(WordSeparators.Contains(QChar(0)));
}

TEST(AnswerSearchTexts, NotFoundMessageQuotesTheSearchText)
{
    EXPECT_EQ(CannotFindMessage("abc"), "Cannot find \"abc\".");
    // The search text goes in literally: "%1" is not treated as a placeholder, and quotes inside
    // it are not escaped.
    EXPECT_EQ(CannotFindMessage("%1 \"x\""), "Cannot find \"%1 \"x\"\".");
}
