#include "toolkit/Conversions.h"

#include "toolkit/Exceptions.h"

namespace {

[[noreturn]] void Fail(const char* message, const String& text)
{
    throw EConvertError(QString::fromLatin1(message).arg(text));
}

} // namespace

std::int32_t StrToInt(const String& text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        Fail(toolkitmessages::kInvalidInteger, text);
    }
    return value;
}

std::int32_t StrToIntDef(const String& text, std::int32_t defaultValue)
{
    std::int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

double StrToFloat(const String& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value)) {
        Fail(toolkitmessages::kInvalidFloat, text);
    }
    return value;
}

TDateTime StrToDate(const String& text)
{
    TDateTime value = 0;
    if (!TryStrToDate(text, value)) {
        Fail(toolkitmessages::kInvalidDate, text);
    }
    return value;
}

TDateTime StrToTime(const String& text)
{
    TDateTime value = 0;
    if (!TryStrToTime(text, value)) {
        Fail(toolkitmessages::kInvalidTime, text);
    }
    return value;
}

TDateTime StrToDateTime(const String& text)
{
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value)) {
        Fail(toolkitmessages::kInvalidDateTime, text);
    }
    return value;
}

String IntToStr(std::int32_t value)
{
    return String::number(value);
}
