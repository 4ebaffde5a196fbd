/*
 * Pins down a date-time as a double whose whole part counts days and whose fraction is the time of
 * day, then checks encoding, decoding, formatting and parsing against that. Expected values are
 * built by adding a fraction to an encoded date.
 */
#include "system/DateTime.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Uses EXPECT and not ASSERT, since GoogleTest's fatal checks work only in functions that return
// void.
TDateTime Encode(int y, int m, int d)
{
    TDateTime value = 0;
    EXPECT_TRUE(TryEncodeDate(y, m, d, value));
    return value;
}

TEST(DateTime, DaysCountFromTheFirstOfJanuaryOfYearOne)
{
    EXPECT_EQ(Encode(1, 1, 1), 1.0);
    EXPECT_EQ(Encode(1, 12, 31), 365.0);
    EXPECT_EQ(Encode(1899, 12, 30), 693594.0);
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(2026, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
    int y = 0, m = 0, d = 0;
    // 0.75 of a day is 18 hours; it must not disturb the date part.
    DecodeDate(Encode(2026, 12, 22) + 0.75, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(2026, 12, 22));
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(Encode(2026, 12, 22) + 0.75, h, n, s, ms);
    EXPECT_EQ(h, 18);
    EXPECT_EQ(n, 0);
}

// Tests run in the C locale, which takes the platform's defaults M/d/yy and HH:mm:ss.
TEST(DateTime, TextFormsFollowTheShortDateAndLongTimeFormats)
{
    EXPECT_EQ(ShortDateFormat(), "M/d/yy");
    EXPECT_EQ(LongTimeFormat(), "HH:mm:ss");
    TDateTime time = 0;
    ASSERT_TRUE(TryEncodeTime(13, 5, 9, 0, time));
    EXPECT_EQ(DateToStr(Encode(2026, 3, 4)), "3/4/26");
    EXPECT_EQ(TimeToStr(time), "13:05:09");
    EXPECT_EQ(DateTimeToStr(Encode(2026, 3, 4) + time), "3/4/26 13:05:09");
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(DateTimeToStr(Encode(2026, 3, 4)), "3/4/26");
}

TEST(DateTime, ParsesADateWithAnOptionalTime)
{
    const int thisYear = QDate::currentDate().year();
    const double noon = 0.5;
    struct Case
    {
        const char* text;
        bool valid;
        double expected;
    };
    // Dates are read month first, and one without a year takes the current year. A lone "18" is an
    // hour, 18 / 24 = 0.75; "12:00 am" is midnight and adds nothing; "13:00 PM" is refused because
    // a 12-hour clock stops at 12.
    const Case cases[] = {
        {"12/22/2026", true, Encode(2026, 12, 22)},
        {" 12/22/2026 ", true, Encode(2026, 12, 22)},
        {"1/2/03", true, Encode(2003, 1, 2)},
        {"12/22", true, Encode(thisYear, 12, 22)},
        {"12/22/2026 12:00", true, Encode(2026, 12, 22) + noon},
        {"12/22/2026 12:00:00 PM", true, Encode(2026, 12, 22) + noon},
        {"12/22/2026 12:00 am", true, Encode(2026, 12, 22)},
        {"12/22/2026 18", true, Encode(2026, 12, 22) + 0.75},
        {"12:00", false, 0},
        {"2/30/2026", false, 0},
        {"12/22/2026 25:00", false, 0},
        {"12/22/2026 13:00 PM", false, 0},
        {"12/22/2026 x", false, 0},
        {"12-22-2026", false, 0},
        {"12/22/2026/5", false, 0},
        {"99999999999/1/1", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        TDateTime value = -1;
        EXPECT_EQ(TryStrToDateTime(c.text, value), c.valid) << c.text;
        // What a refused text leaves in the variable is not checked here. The tolerance of 1e-9
        // days is about 0.09 milliseconds.
        if (c.valid) {
            EXPECT_NEAR(value, c.expected, 1e-9) << c.text;
        }
    }
    TDateTime value = 0;
    // The date-only parser refuses a text that goes on with a time.
    EXPECT_FALSE(TryStrToDate("12/22/2026 12:00", value));
    ASSERT_TRUE(TryStrToTime("6:30 PM", value));
    EXPECT_NEAR(value, 18.5 / 24, 1e-9);
}

} // namespace
