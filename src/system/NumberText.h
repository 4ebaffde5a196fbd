#pragma once

// The platform's conversions between numbers and text.
#include "system/String.h"

#include <cstdint>

// Optional leading blanks, an optional "+" or "-", then decimal digits or "$" and hexadecimal
// digits, with nothing after them; the value must lie in the 32-bit signed range.
bool TryStrToInt(const String& text, std::int32_t& value);

// Optional blanks around an optional sign, digits with at most one decimal separator of the
// locale, and an optional exponent "E" / "e" with optional sign and digits. A finite result only.
bool TryStrToFloat(const String& text, double& value);

// General format with up to 15 significant digits and the locale's decimal separator.
String FloatToStr(double value);

// The locale's decimal separator.
QChar DecimalSeparator();
