#pragma once

#include <cstdint>

namespace engine {

// The engine's dates count days with 1 January of the year 1 as day 1 (proleptic Gregorian
// calendar); a time of day is the fraction of a day added to it.
std::int32_t DayNumber(int year, int month, int day);
void DateOfDayNumber(std::int32_t dayNumber, int& year, int& month, int& day);

} // namespace engine
