/*
 * Pins the conversions between text and numbers in the C locale. Both parsers report success
 * separately from the value, so 0 is an ordinary result, and they refuse a text as a whole instead
 * of reading its valid beginning.
 */
#include "system/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, IntegerConversionAcceptsSignsDecimalsAndDollarHexInRange)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::int32_t expected;
    };
    // A leading space is allowed but a trailing one is not. The sign stands before the dollar, so
    // "-$10" is minus 16. "$80000000" is 2147483648, one above the largest value, and is refused,
    // not wrapped to a negative number.
    const Case cases[] = {
        {"42", true, 42},
        {" 42", true, 42},
        {"-7", true, -7},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"-$10", true, -16},
        {"$7fffffff", true, 2147483647},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"0", true, 0},
        {"12abc", false, 0},
        {"42 ", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$80000000", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x10", false, 0},
        {"1 2", false, 0},
        {"\t1", false, 0},
    };
    for (const Case& c : cases) {
        // 12345 is a marker: a refused text must leave the caller's variable unchanged.
        std::int32_t value = 12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.expected : 12345) << c.text;
    }
    std::int32_t value = 0;
    EXPECT_FALSE(TryStrToInt(QString::fromUtf8("\xd9\xa3"), value)) << "only ASCII digits count";
}

TEST(NumberText, FloatConversionTakesTheLocaleSeparatorAndRefusesTheRest)
{
    struct Case
    {
        const char* text;
        bool valid;
        double expected;
    };
    // Unlike integers, floats may have spaces on both sides. "1e400" is well formed but too large
    // for a double, and the words "inf" and "nan" are refused although strtod would take them.
    const Case cases[] = {
        {"1.5", true, 1.5},    {" -2.5e3 ", true, -2500},
        {".5", true, 0.5},     {"1.", true, 1},
        {"+1E-2", true, 0.01}, {"7", true, 7},
        {"1,5", false, 0},     {"abc", false, 0},
        {"1e", false, 0},      {"1e400", false, 0},
        {"", false, 0},        {".", false, 0},
        {"1.2.3", false, 0},   {"inf", false, 0},
        {"nan", false, 0},     {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_EQ(TryStrToFloat(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        }
    }
}

TEST(NumberText, FloatToTextUsesFifteenSignificantDigits)
{
    EXPECT_EQ(FloatToStr(739607.5), "739607.5");
    EXPECT_EQ(FloatToStr(739607.0), "739607");
    // Fifteen digits follow the point here; the whole numbers above show that no zeros are padded
    // on.
    EXPECT_EQ(FloatToStr(1.0 / 3.0), "0.333333333333333");
}

} // namespace
