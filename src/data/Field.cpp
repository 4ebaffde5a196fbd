/*
 * Holds a column's settings and passes its values to and from the dataset, storing no value
 * itself. Reads end in GetValue and writes in SetValue, which call the dataset's GetFieldData and
 * SetFieldData. The typed accessors here only raise an access error, so a field class supports a
 * type by overriding them. Name, size and the calculated flag pass the dataset's CheckInactive
 * before they change, while label, width, visibility and alignment may change at any time and are
 * announced by LayoutChanged.
 */
#include "data/Field.h"

#include "data/DataMessages.h"
#include "data/DataSet.h"
#include "data/EDatabaseError.h"

#include <algorithm>
#include <cmath>

String FieldTypeName(TFieldType type)
{
    // Indexed by the enum's number, so the order must match TFieldType: ftDate is 9 and kNames[9]
    // is "Date". A number outside the table gives "Unknown".
    static constexpr const char* kNames[] = {
        "Unknown", "String", "Smallint", "Integer", "Word",     "Boolean", "Float", "Currency", "BCD",
        "Date",    "Time",   "DateTime", "Bytes",   "VarBytes", "Blob",    "Memo",  "Graphic"};
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(std::size(kNames)) ? String::fromLatin1(kNames[index])
                                                                     : String::fromLatin1(kNames[0]);
}

TField::TField(TComponent* owner, TFieldType dataType, int size)
    : TComponent(owner), m_dataType(dataType), m_size(size)
{
}

TField::~TField()
{
    if (m_dataSet) {
        // Otherwise the dataset's field list would keep a pointer to a destroyed field.
        m_dataSet->RemoveField(this);
    }
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet) {
        return;
    }
    // Both the old and the new dataset must be closed. This check and the name check come before
    // the field is moved, so an error leaves it where it was.
    if ((m_dataSet && m_dataSet->Active()) || (dataSet && dataSet->Active())) {
        DatabaseError(datamessages::kDataSetOpen);
    }
    if (dataSet && !m_fieldName.isEmpty() && dataSet->FindField(m_fieldName)) {
        DatabaseErrorFmt(datamessages::kDuplicateFieldName, m_fieldName);
    }
    if (m_dataSet) {
        m_dataSet->RemoveField(this);
    }
    if (dataSet) {
        dataSet->AddField(this);
    }
}

void TField::SetFieldName(const String& name)
{
    if (name == m_fieldName) {
        return;
    }
    if (m_dataSet) {
        m_dataSet->CheckInactive();
        TField* other = m_dataSet->FindField(name);
        // Finding this very field under the new name is no clash.
        if (other && other != this) {
            DatabaseErrorFmt(datamessages::kDuplicateFieldName, name);
        }
    }
    m_fieldName = name;
}

void TField::SetDisplayLabel(const String& label)
{
    if (label != m_displayLabel) {
        m_displayLabel = label;
        LayoutChanged();
    }
}

// A width of 0 or less brings back the type's default, as DisplayWidth uses only positive values.
void TField::SetDisplayWidth(int width)
{
    if (width != m_displayWidth) {
        m_displayWidth = width;
        LayoutChanged();
    }
}

void TField::SetVisible(bool visible)
{
    if (visible != m_visible) {
        m_visible = visible;
        LayoutChanged();
    }
}

void TField::SetAlignment(TAlignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        LayoutChanged();
    }
}

void TField::SetSize(int size)
{
    if (m_dataSet) {
        m_dataSet->CheckInactive();
    }
    m_size = size;
}

int TField::Index() const
{
    return m_dataSet ? m_dataSet->FieldIndex(this) : -1;
}

void TField::SetIndex(int index)
{
    if (m_dataSet) {
        m_dataSet->MoveField(this, index);
    }
}

void TField::SetCalculated(bool calculated)
{
    if (m_dataSet) {
        m_dataSet->CheckInactive();
    }
    m_calculated = calculated;
}

bool TField::IsIndexField() const
{
    if (!m_dataSet) {
        return false;
    }
    const std::vector<TField*>* keys = m_dataSet->KeyFields();
    // KeyFields may answer null, which counts as the field not being in an index.
    return keys && std::find(keys->begin(), keys->end(), this) != keys->end();
}

bool TField::CanModify() const
{
    if (m_readOnly || !m_dataSet) {
        return false;
    }
    // A calculated field can be written only while the dataset is in dsCalcFields state; the
    // others follow the dataset. ReadOnly has already ruled out both kinds.
    return m_calculated ? m_dataSet->State() == dsCalcFields : m_dataSet->CanModify();
}

bool TField::IsNull() const
{
    engine::FieldValue value;
    // Also true for a field without a dataset, as GetValue then answers false.
    return !GetValue(value);
}

void TField::SetAsString(const String&)
{
    AccessError("String");
}

void TField::SetAsInteger(int)
{
    AccessError("Integer");
}

void TField::SetAsBoolean(bool)
{
    AccessError("Boolean");
}

void TField::SetAsFloat(double)
{
    AccessError("Float");
}

void TField::SetAsDateTime(double)
{
    AccessError("DateTime");
}

String TField::GetAsString() const
{
    // AccessError never returns, which is why these getters need no return statement.
    AccessError("String");
}

int TField::GetAsInteger() const
{
    AccessError("Integer");
}

bool TField::GetAsBoolean() const
{
    AccessError("Boolean");
}

double TField::GetAsFloat() const
{
    AccessError("Float");
}

double TField::GetAsDateTime() const
{
    AccessError("DateTime");
}

String TField::Text() const
{
    return FormatValue(Value(), false);
}

void TField::SetText(const String& text)
{
    // An assigned handler replaces SetAsString entirely, so it has to store the value itself.
    if (OnSetText) {
        OnSetText(this, text);
    } else {
        SetAsString(text);
    }
}

String TField::DisplayText() const
{
    return FormatValue(Value(), true);
}

engine::FieldValue TField::Value() const
{
    engine::FieldValue value;
    if (!GetValue(value)) {
        value = std::monostate{};
    }
    return value;
}

void TField::Clear()
{
    // A blank takes the same path as any value, so without a dataset this raises an error as well.
    SetValue(std::monostate{});
}

void TField::FocusControl()
{
    if (m_dataSet && m_dataSet->Active()) {
        // The field travels as the event's integer argument, to be cast back by the receiver.
        m_dataSet->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(this));
    }
}

String TField::FormatValue(const engine::FieldValue& value, bool displayText) const
{
    // A blank never reaches ValueText, so field classes need not handle it there. OnGetText runs
    // for blanks too and may replace the text.
    String text = std::holds_alternative<std::monostate>(value) ? BlankText(displayText)
                                                                : ValueText(value, displayText);
    if (OnGetText) {
        OnGetText(const_cast<TField*>(this), text, displayText);
    }
    return text;
}

String TField::BlankText(bool) const
{
    return String();
}

double TField::ValueAsDouble(const engine::FieldValue& value)
{
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*n);
    }
    return 0;
}

std::int64_t TField::ValueAsInteger(const engine::FieldValue& value)
{
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
        return *n;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The limit stays below the
        // 64-bit maximum of about 9.22e18, since llround has no defined result beyond it; NaN,
        // infinities and larger numbers give 0.
        return std::isfinite(*d) && std::fabs(*d) < 9.0e18 ? std::llround(*d) : 0;
    }
    return 0;
}

bool TField::GetValue(engine::FieldValue& value) const
{
    if (!m_dataSet) {
        return false;
    }
    return m_dataSet->GetFieldData(this, value);
}

void TField::SetValue(const engine::FieldValue& value)
{
    // Unlike GetValue, which reports a blank when there is no dataset, a write must not be lost
    // silently.
    if (!m_dataSet) {
        DatabaseError(datamessages::kDataSetClosed);
    }
    m_dataSet->SetFieldData(this, value);
}

void TField::AccessError(const char* typeName) const
{
    DatabaseErrorFmt(datamessages::kFieldAccessError, DisplayName(), String::fromLatin1(typeName));
}

void TField::RangeError(double value, double minimum, double maximum) const
{
    // Fifteen digits keep larger numbers readable: with six, 1234567 would appear as 1.23457e+06.
    DatabaseErrorFmt(datamessages::kFieldRangeError, String::number(value, 'g', 15), DisplayName(),
                     String::number(minimum, 'g', 15), String::number(maximum, 'g', 15));
}

void TField::LayoutChanged()
{
    if (m_dataSet && m_dataSet->Active()) {
        m_dataSet->DataEvent(deLayoutChange);
    }
}
