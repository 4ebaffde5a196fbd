/*
 * Keeps numbers, booleans and dates as text. Their setters format the value and pass it to
 * SetAsString, which cuts it to size and stores it. The getters parse that text again and end in a
 * database error naming the field when it does not fit the wanted type.
 */
#include "data/StringField.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"
#include "system/DateTime.h"

TStringField::TStringField(TComponent* owner) : TField(owner, ftString, 20)
{
}

void TStringField::SetAsString(const String& value)
{
    // A Size of 0 sets no limit; with 3, "abcd" is stored as "abc".
    const String text = Size() > 0 && value.size() > Size() ? value.left(Size()) : value;
    SetValue(text.toStdString());
}

void TStringField::SetAsInteger(int value)
{
    SetAsString(String::number(value));
}

void TStringField::SetAsBoolean(bool value)
{
    SetAsString(value ? QStringLiteral("T") : QStringLiteral("F"));
}

void TStringField::SetAsFloat(double value)
{
    // Fifteen significant digits keep 0.1 as "0.1", without the noise of its binary form.
    SetAsString(String::number(value, 'g', 15));
}

void TStringField::SetAsDateTime(double value)
{
    SetAsString(DateTimeToStr(value));
}

String TStringField::ValueText(const engine::FieldValue& value, bool) const
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return String::fromStdString(*text);
    }
    // Reached when the value holds no string; it then reads as empty text.
    return String();
}

String TStringField::GetAsString() const
{
    return ValueText(Value(), false);
}

int TStringField::GetAsInteger() const
{
    const String text = GetAsString().trimmed();
    bool ok = false;
    // Empty text fails here too, whereas GetAsBoolean reads it as false.
    const int number = text.toInt(&ok);
    if (!ok) {
        DatabaseErrorFmt(datamessages::kInvalidIntegerValue, text, DisplayName());
    }
    return number;
}

bool TStringField::GetAsBoolean() const
{
    const String text = GetAsString().trimmed();
    if (text.isEmpty()) {
        return false;
    }
    // Only the first letter decides, so "yes" is true and "1" an error.
    const QChar first = text[0].toUpper();
    if (first == u'T' || first == u'Y') {
        return true;
    }
    if (first == u'F' || first == u'N') {
        return false;
    }
    DatabaseErrorFmt(datamessages::kInvalidBoolValue, text, DisplayName());
}

double TStringField::GetAsFloat() const
{
    const String text = GetAsString().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) {
        DatabaseErrorFmt(datamessages::kInvalidFloatValue, text, DisplayName());
    }
    return number;
}

double TStringField::GetAsDateTime() const
{
    const String text = GetAsString();
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value)) {
        DatabaseErrorFmt(datamessages::kInvalidDateTimeValue, text, DisplayName());
    }
    return value;
}
