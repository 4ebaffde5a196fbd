/*
 * Checks that cutting text to a byte limit never splits a UTF-8 character, first in the length
 * calculation and then in a conversion into a small buffer.
 */
#include "engine/CharSet.h"

#include <gtest/gtest.h>

TEST(CharSet, TextIsCutBeforeACharacterThatWouldNotFitWhole)
{
    struct Case
    {
        const char* text;
        std::size_t maxBytes;
        std::size_t length;
    };
    // "ä" is two bytes, "€" three, "🙂" four.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"abc", 2, 2},
        {"a\xc3\xa4", 3, 3},
        {"a\xc3\xa4", 2, 1},
        {"\u20acb", 2, 0},
        {"\u20acb", 3, 3},
        {"x\xf0\x9f\x99\x82", 4, 1},
        {"x\xf0\x9f\x99\x82", 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8CutLength(c.text, c.maxBytes), c.length) << c.text << " in " << c.maxBytes;
    }
    char buffer[4];
    // Three bytes fit beside the terminator, so "ö" is dropped whole.
    ASSERT_EQ(engine::AnsiToNative("a\xc3\xa4\xc3\xb6", buffer, sizeof buffer), engine::kOk);
    EXPECT_STREQ(buffer, "a\xc3\xa4");
}
