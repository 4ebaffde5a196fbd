/*
 * Checks both ends of the range of day numbers: outside it texts are empty and decoded parts zero,
 * inside it a time can still be written.
 */
#include "system/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DateTimeRange, NumbersThatNameNoMomentGiveEmptyTextsAndZeroParts)
{
    // 31 December 9999 is day 3652059, so 3652060.0 is the first value too high; 9.3e18 no longer
    // fits a signed 64-bit integer.
    const double values[] = {1e308,
                             -1e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -0.5,
                             3652060.0,
                             1e15,
                             9.3e18};
    for (const double value : values) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(IsDateTimeInRange(value));
        EXPECT_EQ(DateToStr(value), "");
        EXPECT_EQ(TimeToStr(value), "");
        EXPECT_EQ(DateTimeToStr(value), "");
        // Starting at 1 exposes a decoder that leaves its outputs untouched.
        int a = 1, b = 1, c = 1, d = 1;
        DecodeDate(value, a, b, c);
        EXPECT_EQ(a + b + c, 0);
        DecodeTime(value, a, b, c, d);
        EXPECT_EQ(a + b + c + d, 0);
    }
    for (const double value : {0.0, 0.5, 1.0, 738946.5625, 3652059.999}) {
        EXPECT_TRUE(IsDateTimeInRange(value)) << value;
        EXPECT_NE(TimeToStr(value), "") << value;
    }
    int year = 0, month = 0, day = 0;
    DecodeDate(3652059.5, year, month, day);
    // 9999 * 10000 + 12 * 100 + 31 = 99991231.
    EXPECT_EQ(year * 10000 + month * 100 + day, 99991231);
}

} // namespace
