/*
 * Checks numbers on their way into a float field and formats them on the way out. Text is parsed
 * and then handed to SetAsFloat, so the finite and range checks there cover typed input too.
 * Reading starts from Value(), and a null becomes empty text rather than 0.
 */
#include "data/FloatField.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"

#include <algorithm>
#include <cmath>

TFloatField::TFloatField(TComponent* owner) : TFloatField(owner, ftFloat)
{
}

TFloatField::TFloatField(TComponent* owner, TFieldType type) : TField(owner, type)
{
    SetAlignment(taRightJustify);
}

void TFloatField::SetCurrency(bool value)
{
    if (value != m_currency) {
        m_currency = value;
        LayoutChanged();
    }
}

void TFloatField::SetPrecision(int value)
{
    // Clamping comes before the comparison, so asking for 20 when the precision is 15 sends no
    // layout notice.
    value = std::clamp(value, 2, 15);
    if (value != m_precision) {
        m_precision = value;
        LayoutChanged();
    }
}

void TFloatField::SetAsFloat(double value)
{
    if (!std::isfinite(value)) {
        DatabaseErrorFmt(datamessages::kInvalidFloatValue, String::number(value), DisplayName());
    }
    // Once either limit is nonzero both apply: with 0 and 100, -1 is refused.
    if ((m_minValue != 0 || m_maxValue != 0) && (value < m_minValue || value > m_maxValue)) {
        RangeError(value, m_minValue, m_maxValue);
    }
    SetValue(value);
}

void TFloatField::SetAsString(const String& value)
{
    String text = value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    double number = text.toDouble(&ok);
    // Retried only for a lone comma without a point: 1,5 reads as 1.5, while 1,234.5 stays an
    // error.
    if (!ok && text.count(u',') == 1 && !text.contains(u'.')) {
        // The build's decimal comma.
        number = String(text).replace(u',', u'.').toDouble(&ok);
    }
    if (!ok) {
        DatabaseErrorFmt(datamessages::kInvalidFloatValue, value, DisplayName());
    }
    SetAsFloat(number);
}

String TFloatField::ValueText(const engine::FieldValue& value, bool displayText) const
{
    const double number = ValueAsDouble(value);
    // 1234.5 as currency displays as 1234.50, but its non-display text stays 1234.5.
    if (m_currency && displayText) {
        return String::number(number, 'f', 2);
    }
    return String::number(number, 'g', m_precision);
}

String TFloatField::GetAsString() const
{
    const engine::FieldValue value = Value();
    return std::holds_alternative<std::monostate>(value) ? String() : ValueText(value, false);
}

double TFloatField::GetAsFloat() const
{
    return ValueAsDouble(Value());
}

int TFloatField::GetAsInteger() const
{
    const double number = ValueAsDouble(Value());
    // Tested before rounding, since lround has no defined result for a number out of range; 2.5
    // gives 3 and -2.5 gives -3.
    if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0) {
        RangeError(number, -2147483648.0, 2147483647.0);
    }
    return static_cast<int>(std::lround(number));
}
