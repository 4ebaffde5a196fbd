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
