#include "system/TextCase.h"

#include <gtest/gtest.h>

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
