/*
 * Checks the string conversions from both sides: a table of bad inputs that must each throw
 * EConvertError with an exact message, then a few good ones compared by value.
 */
#include "toolkit/Conversions.h"
#include "toolkit/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(Conversions, FailuresRaiseConvertErrorsWithThePlatformsMessages)
{
    struct Case
    {
        std::function<void()> convert;
        const char* message;
    };
    const Case cases[] = {
        {[] { StrToInt("12abc"); }, "'12abc' is not a valid integer value"},
        {[] { StrToFloat("1,5x"); }, "'1,5x' is not a valid floating point value"},
        {[] { StrToDate("2/30/2026"); }, "'2/30/2026' is not a valid date"},
        {[] { StrToTime("25:00"); }, "'25:00' is not a valid time"},
        {[] { StrToDateTime("13:45"); }, "'13:45' is not a valid date and time"},
    };
    for (const Case& c : cases) {
        try {
            c.convert();
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A leading blank is skipped and $ marks hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(StrToInt(" $1F"), 31);
    EXPECT_EQ(StrToIntDef("x", 7), 7);
    EXPECT_DOUBLE_EQ(StrToFloat("2.5"), 2.5);
    EXPECT_EQ(IntToStr(-15), "-15");
}

} // namespace
