#include "system/TextCase.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(SystemServices, UpperCasingKeepsEveryOffset)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"abc xyz 09", "ABC XYZ 09"},
        {"\xc3\xa4\xc3\xb6\xc3\xbc", "\xc3\x84\xc3\x96\xc3\x9c"}, // umlauts
        {"stra\xc3\x9f"
         "e",
         "STRA\xc3\x9f"
         "E"},                                    // sharp s stays one character
        {"\xf0\x90\x90\xa8", "\xf0\x90\x90\x80"}, // outside the basic plane
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString upper = AnsiUpperCase(text);
        EXPECT_EQ(upper, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(upper.size(), text.size()) << c.text;
    }
    EXPECT_EQ(AnsiUpperChar(QChar(0xE4)), QChar(0xC4));
    EXPECT_EQ(AnsiLowerCase("ABC"), "abc");
}

} // namespace

// A search folds only the characters it compares; each must fold exactly as in the whole text
// upper-cased, surrogate pairs and stray halves of pairs included.
TEST(TextCase, OneFoldedCharacterIsThatCharacterOfTheWholeTextUpperCased)
{
    const String texts[] = {
        QStringLiteral("plain ascii: abc XYZ 019 _-!"),
        QStringLiteral("Ärger, ärger, straße, ÿ, ǆ, ﬁ"),
        QString::fromUcs4(U"\U00010428\U00010429 deseret \U00010400"),
        QString::fromUcs4(U"mixed \U0001D400 math \U0001F600 face"),
        // Halves of pairs on their own, and a high half before a full pair.
        QString(QChar(0xD801)) + QStringLiteral("a") + QChar(0xDC28) + QChar(0xD801) +
            QString::fromUcs4(U"\U00010428") + QChar(0xDC28),
        String(),
    };
    for (const String& text : texts) {
        const String upper = AnsiUpperCase(text);
        ASSERT_EQ(upper.size(), text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            EXPECT_EQ(AnsiUpperCharAt(text, i), upper[i]) << text.toStdString() << " at " << i;
        }
    }
}
