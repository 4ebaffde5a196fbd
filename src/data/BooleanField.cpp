/*
 * Keeps a logical value as the integer 1 or 0 and translates it to and from the two texts cut out
 * of DisplayValues. Typed text is matched against the same two texts that are shown, so changing
 * them changes what can be entered.
 */
#include "data/BooleanField.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"

namespace {

bool MatchesText(const String& typed, const String& text)
{
    return !text.isEmpty() && (typed.compare(text, Qt::CaseInsensitive) == 0 ||
                               (typed.size() == 1 && typed.compare(text.left(1), Qt::CaseInsensitive) == 0));
}

} // namespace

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean)
{
}

void TBooleanField::SetDisplayValues(const String& values)
{
    m_displayValues = values;
    const qsizetype separator = values.indexOf(u';');
    // "Yes;No" splits into "Yes" and "No"; without a separator the whole string is the true text
    // and the false text is empty, which no typed text matches.
    m_trueText = separator < 0 ? values : values.left(separator);
    m_falseText = separator < 0 ? String() : values.mid(separator + 1);
    LayoutChanged();
}

void TBooleanField::SetAsBoolean(bool value)
{
    SetValue(std::int64_t{value ? 1 : 0});
}

void TBooleanField::SetAsString(const String& value)
{
    const String typed = value.trimmed();
    if (typed.isEmpty()) {
        // The true text is tried first, so with "On;Off" a single "o" sets true.
        Clear();
    } else if (MatchesText(typed, m_trueText)) {
        SetAsBoolean(true);
    } else if (MatchesText(typed, m_falseText)) {
        SetAsBoolean(false);
    } else {
        DatabaseErrorFmt(datamessages::kInvalidBoolValue, value, DisplayName());
    }
}

String TBooleanField::ValueText(const engine::FieldValue& value, bool) const
{
    return ValueAsDouble(value) != 0 ? m_trueText : m_falseText;
}

String TBooleanField::GetAsString() const
{
    const engine::FieldValue value = Value();
    // A blank value gives empty text here, not the false text.
    return std::holds_alternative<std::monostate>(value) ? String() : ValueText(value, false);
}

bool TBooleanField::GetAsBoolean() const
{
    return ValueAsDouble(Value()) != 0;
}
