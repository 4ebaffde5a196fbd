#pragma once

// The platform's text conversions that raise EConvertError with its messages, on top of the
// system layer's Try* forms (see system/NumberText.h and system/DateTime.h for the accepted
// text).
#include "system/DateTime.h"
#include "system/NumberText.h"
#include "system/String.h"

#include <cstdint>

namespace toolkitmessages {
inline constexpr const char* kInvalidInteger = "'%1' is not a valid integer value";
inline constexpr const char* kInvalidFloat = "'%1' is not a valid floating point value";
inline constexpr const char* kInvalidDate = "'%1' is not a valid date";
inline constexpr const char* kInvalidTime = "'%1' is not a valid time";
inline constexpr const char* kInvalidDateTime = "'%1' is not a valid date and time";
} // namespace toolkitmessages

std::int32_t StrToInt(const String& text);
std::int32_t StrToIntDef(const String& text, std::int32_t defaultValue);
double StrToFloat(const String& text);
TDateTime StrToDate(const String& text);
TDateTime StrToTime(const String& text);
TDateTime StrToDateTime(const String& text);
String IntToStr(std::int32_t value);
