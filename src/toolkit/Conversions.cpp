/*
 * Puts raising conversions on top of the system layer's Try* functions. The StrTo* functions that
 * raise differ only in the result type, parser and message they hand to ConvertOrRaise, while
 * StrToIntDef bypasses it and answers the caller's default.
 */
#include "toolkit/Conversions.h"

#include "toolkit/Exceptions.h"

namespace {

// Runs a Try* conversion and raises the platform's error for the text when it fails.
template <typename T, typename TryConvert>
T ConvertOrRaise(const String& text, TryConvert tryConvert, const char* message)
{
    T value{};
    if (!tryConvert(text, value)) {
        // The rejected text replaces %1, so for abc the integer message reads 'abc' is not a valid
        // integer value.
        throw EConvertError(MessageText(message).arg(text));
    }
    return value;
}

} // namespace

std::int32_t StrToInt(const String& text)
{
    return ConvertOrRaise<std::int32_t>(text, TryStrToInt, toolkitmessages::kInvalidInteger);
}

std::int32_t StrToIntDef(const String& text, std::int32_t defaultValue)
{
    std::int32_t value = 0;
    // The parsed value counts only on success, so whatever a failed attempt leaves in it never
    // reaches the caller.
    return TryStrToInt(text, value) ? value : defaultValue;
}

double StrToFloat(const String& text)
{
    return ConvertOrRaise<double>(text, TryStrToFloat, toolkitmessages::kInvalidFloat);
}

TDateTime StrToDate(const String& text)
{
    return ConvertOrRaise<TDateTime>(text, TryStrToDate, toolkitmessages::kInvalidDate);
}

TDateTime StrToTime(const String& text)
{
    return ConvertOrRaise<TDateTime>(text, TryStrToTime, toolkitmessages::kInvalidTime);
}

TDateTime StrToDateTime(const String& text)
{
    return ConvertOrRaise<TDateTime>(text, TryStrToDateTime, toolkitmessages::kInvalidDateTime);
}

String IntToStr(std::int32_t value)
{
    return String::number(value);
}
