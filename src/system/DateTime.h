#pragma once

// Dates and times as the platform counts them: days with 1 January of the year 1 as day 1
// (proleptic Gregorian calendar), the time of day as the fraction of a day. Text forms follow
// the locale's short date and long time formats.
#include "system/String.h"

using TDateTime = double;

TDateTime Now();
TDateTime Date(); // today at midnight
TDateTime Time(); // the time of day alone

// Values that name a moment: day 0 (a time of day alone) to 31 December 9999. Anything else
// (a number read from a damaged table, infinity, NaN) has no date or time: the conversions
// below give empty texts and zero parts for it.
bool IsDateTimeInRange(TDateTime value);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// The locale's formats in Qt's notation ("M/d/yy", "h:mm:ss AP"); the C locale, whose short
// date spells the month out, gets the platform's defaults "M/d/yy" and "HH:mm:ss".
String ShortDateFormat();
String LongTimeFormat();

String DateToStr(TDateTime value);     // short date format
String TimeToStr(TDateTime value);     // long time format
String DateTimeToStr(TDateTime value); // date, and the time when it is not midnight

// A date in the short date format's order of day, month and year with its separator (the year
// may be left out for the current one; a two-digit year lies within 50 years of today),
// optionally followed by a time "h[:mm[:ss[.zzz]]]" with an optional AM/PM mark. Blanks around
// the text are allowed. TryStrToDateTime needs the date; TryStrToTime takes a time alone.
bool TryStrToDate(const String& text, TDateTime& result);
bool TryStrToTime(const String& text, TDateTime& result);
bool TryStrToDateTime(const String& text, TDateTime& result);
