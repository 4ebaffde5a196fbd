/*
 * Implements date, time and date-time fields over one floating-point day number, with DataType()
 * choosing the behaviour. Text is parsed and passed to SetAsDateTime, which cuts the number to the
 * part the type keeps before storing it.
 */
#include "data/DateTimeField.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"
#include "system/DateTime.h"

#include <cmath>

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime, 18)
{
}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type, int displayWidth)
    : TField(owner, type), m_defaultDisplayWidth(displayWidth)
{
}

void TDateTimeField::SetAsDateTime(double value)
{
    if (!std::isfinite(value)) {
        DatabaseErrorFmt(datamessages::kInvalidDateTimeValue, String::number(value), DisplayName());
    }
    // A date field keeps no time of day and a time field no date.
    if (DataType() == ftDate) {
        value = std::floor(value);
    } else if (DataType() == ftTime) {
        // 100.75 keeps 0.75. Because floor rounds down, -1.25 also gives 0.75 and not a negative
        // time.
        value -= std::floor(value);
    }
    SetValue(value);
}

void TDateTimeField::SetAsString(const String& value)
{
    // Text of nothing but spaces blanks the field instead of failing to parse.
    if (value.trimmed().isEmpty()) {
        Clear();
        return;
    }
    TDateTime parsed = 0;
    const bool ok = DataType() == ftDate   ? TryStrToDate(value, parsed)
                    : DataType() == ftTime ? TryStrToTime(value, parsed)
                                           : TryStrToDateTime(value, parsed);
    if (!ok) {
        DatabaseErrorFmt(datamessages::kInvalidDateTimeValue, value, DisplayName());
    }
    SetAsDateTime(parsed);
}

String TDateTimeField::ValueText(const engine::FieldValue& value, bool) const
{
    const double dayNumber = ValueAsDouble(value);
    switch (DataType()) {
    case ftDate:
        return DateToStr(dayNumber);
    case ftTime:
        return TimeToStr(dayNumber);
    default:
        return DateTimeToStr(dayNumber);
    }
}

String TDateTimeField::GetAsString() const
{
    const engine::FieldValue value = Value();
    // Without this test a blank would be formatted as day number 0.
    return std::holds_alternative<std::monostate>(value) ? String() : ValueText(value, false);
}

double TDateTimeField::GetAsDateTime() const
{
    // A blank reads as 0, so only IsNull tells it from a stored 0.
    return ValueAsDouble(Value());
}
