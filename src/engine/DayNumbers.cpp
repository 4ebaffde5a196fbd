/*
 * Converts calendar dates to day numbers and back, both by way of days counted from 1970-01-01 and
 * one shared offset.
 */
#include "engine/DayNumbers.h"

namespace engine {

namespace {

// Days from 1970-01-01 to a civil date and back (H. Hinnant's algorithms, public domain).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years start in March here, so that the leap day falls last: January 1970 counts as month 10
    // (March is 0) of 1969.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Equals -719163, so 1970-01-01 has day number 719163.
const std::int64_t kDayOneOffset = DaysFromCivil(1, 1, 1) - 1;

} // namespace

std::int32_t DayNumber(int year, int month, int day)
{
    return std::int32_t(DaysFromCivil(year, unsigned(month), unsigned(day)) - kDayOneOffset);
}

void DateOfDayNumber(std::int32_t dayNumber, int& year, int& month, int& day)
{
    // z counts from 1 March of year 0: day number 1 gives z = 306, doy 306 and mp 10, hence 1
    // January.
    const std::int64_t z = std::int64_t(dayNumber) + kDayOneOffset + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(std::int64_t(yoe) + era * 400 + (month <= 2));
}

} // namespace engine
