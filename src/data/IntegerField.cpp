/*
 * Stores whole numbers after a range check and reads them back with a second one. Each setter
 * converts its input to 64 bits and ends in SetChecked, which applies the type's range and the
 * optional limits. Readers of text and int go through StoredNumber, because a stored value may not
 * fit the type: as text it turns blank, as an int it is a range error.
 */
#include "data/IntegerField.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"

#include <cmath>
#include <limits>

// The display width of 11 has room for -2147483648, sign included.
TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), 11)
{
}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type, std::int64_t typeMinimum,
                             std::int64_t typeMaximum, int displayWidth)
    : TField(owner, type), m_typeMinimum(typeMinimum), m_typeMaximum(typeMaximum),
      m_defaultDisplayWidth(displayWidth)
{
    SetAlignment(taRightJustify);
}

void TIntegerField::SetAsString(const String& value)
{
    const String text = value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    // Parsed as 64 bits so that 99999999999 is reported as out of range, not as an invalid number;
    // 3.5 is invalid.
    const qlonglong number = text.toLongLong(&ok);
    if (!ok) {
        DatabaseErrorFmt(datamessages::kInvalidIntegerValue, value, DisplayName());
    }
    SetChecked(number);
}

void TIntegerField::SetAsInteger(int value)
{
    SetChecked(value);
}

void TIntegerField::SetAsFloat(double value)
{
    // llround needs a result that fits 64 bits, and 9.0e18 lies just below that limit. Smaller
    // numbers get their real range check in SetChecked, after rounding: 2.5 becomes 3.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) {
        RangeError(value, static_cast<double>(m_typeMinimum), static_cast<double>(m_typeMaximum));
    }
    SetChecked(std::llround(value));
}

void TIntegerField::SetChecked(std::int64_t value)
{
    std::int64_t minimum = m_typeMinimum;
    std::int64_t maximum = m_typeMaximum;
    // The limits can only narrow the type's range: with a type maximum of 32767, a MaxValue of
    // 100000 still leaves 32767.
    if (m_minValue != 0 || m_maxValue != 0) {
        minimum = std::max<std::int64_t>(minimum, m_minValue);
        maximum = std::min<std::int64_t>(maximum, m_maxValue);
    }
    if (value < minimum || value > maximum) {
        RangeError(static_cast<double>(value), static_cast<double>(minimum), static_cast<double>(maximum));
    }
    SetValue(value);
}

bool TIntegerField::StoredNumber(const engine::FieldValue& value, std::int64_t& number) const
{
    if (const auto* d = std::get_if<double>(&value)) {
        // Written as a negated test because comparisons with NaN are false, so NaN is rejected
        // here, before llround.
        if (!(*d >= double(m_typeMinimum) && *d <= double(m_typeMaximum))) {
            return false; // NaN too
        }
        number = std::llround(*d);
    } else {
        number = ValueAsInteger(value);
    }
    return number >= m_typeMinimum && number <= m_typeMaximum;
}

String TIntegerField::ValueText(const engine::FieldValue& value, bool) const
{
    // A stored number the field's type cannot hold (a damaged or foreign table) shows blank.
    std::int64_t number = 0;
    return StoredNumber(value, number) ? String::number(number) : String();
}

String TIntegerField::GetAsString() const
{
    const engine::FieldValue value = Value();
    return std::holds_alternative<std::monostate>(value) ? String() : ValueText(value, false);
}

int TIntegerField::GetAsInteger() const
{
    const engine::FieldValue value = Value();
    std::int64_t number = 0;
    if (std::holds_alternative<std::monostate>(value)) {
        return 0;
    }
    // The int bounds are tested as well, since a derived class may pass a wider 64-bit type range.
    if (!StoredNumber(value, number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        // StoredNumber leaves number at 0 when it rejects a double, so the message takes the
        // original value: 1e12 is reported as 1e12.
        const double shown =
            std::holds_alternative<double>(value) ? std::get<double>(value) : double(ValueAsInteger(value));
        RangeError(shown, static_cast<double>(m_typeMinimum), static_cast<double>(m_typeMaximum));
    }
    return static_cast<int>(number);
}

double TIntegerField::GetAsFloat() const
{
    return static_cast<double>(ValueAsInteger(Value()));
}
