#pragma once

#include "engine/FieldValue.h"
#include "system/String.h"
#include "toolkit/Component.h"
#include "toolkit/Control.h"

#include <cstdint>
#include <functional>

class TDataSet;
class TField;

// The platform's field types, in its order.
enum TFieldType
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftBlob,
    ftMemo,
    ftGraphic
};

// "String", "Integer", ... as the platform's messages name the types.
String FieldTypeName(TFieldType type);

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;

// One column of a dataset. A field is a component: a form declares its persistent fields
// (owned by the form, bound to the table by name when the table opens), or the dataset makes
// default fields from its cursor at every open (owned by the dataset, freed at close).
//
// The value accessors read the dataset's active record, the record being edited or, while
// the dataset is in key-editing state, the key buffer. Memo and blob values are read from the
// engine each time they are asked for, never with the record.
class TField : public TComponent
{
public:
    ~TField() override;

    TDataSet* DataSet() const { return m_dataSet; }
    // Moves the field to `dataSet`'s field list (at its end); nullptr detaches it. The
    // dataset must be closed.
    void SetDataSet(TDataSet* dataSet);

    const String& FieldName() const { return m_fieldName; }
    void SetFieldName(const String& name);
    // The field name unless a label of its own was given.
    String DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const String& label);
    String DisplayName() const { return DisplayLabel(); }
    // In characters; the type's default (the size for strings) until one is given.
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : DefaultDisplayWidth(); }
    void SetDisplayWidth(int width);
    // A hidden field gets no grid column; its value stays readable.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    TFieldType DataType() const { return m_dataType; }
    // Characters of a string, bytes of a bytes field, the stored size of a memo; 0 otherwise.
    int Size() const { return m_size; }
    void SetSize(int size);
    // Position in the dataset's field list; -1 without a dataset.
    int Index() const;
    void SetIndex(int index);
    // The engine's 1-based field number while the dataset is open; 0 for a calculated field.
    int FieldNo() const { return m_fieldNo; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    // A calculated field gets its value from the dataset's OnCalcFields, not from the table.
    bool Calculated() const { return m_calculated; }
    void SetCalculated(bool calculated);
    virtual bool IsBlob() const { return false; }
    // True when the field is one of the fields of the table's current index.
    bool IsIndexField() const;
    bool CanModify() const;
    bool IsNull() const;

    String AsString() const { return GetAsString(); }
    virtual void SetAsString(const String& value);
    int AsInteger() const { return GetAsInteger(); }
    virtual void SetAsInteger(int value);
    bool AsBoolean() const { return GetAsBoolean(); }
    virtual void SetAsBoolean(bool value);
    double AsFloat() const { return GetAsFloat(); }
    virtual void SetAsFloat(double value);
    double AsDateTime() const { return GetAsDateTime(); }
    virtual void SetAsDateTime(double value);

    // The text for editing and the text for showing (both through OnGetText when assigned).
    String Text() const;
    void SetText(const String& text);
    String DisplayText() const;
    // The raw value of the active record; std::monostate when blank.
    engine::FieldValue Value() const;
    void Clear();
    // Asks the data-aware control showing this field to take the focus.
    void FocusControl();

    // The text of a value read from any record of the dataset's cursor, as the active record's
    // value would show: the grid formats the rows it paints with it.
    String FormatValue(const engine::FieldValue& value, bool displayText) const;

    TFieldNotifyEvent OnChange;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    TField(TComponent* owner, TFieldType dataType, int size = 0);

    virtual int DefaultDisplayWidth() const = 0;
    // The text of a non-blank value of this field's type.
    virtual String ValueText(const engine::FieldValue& value, bool displayText) const = 0;
    // The text a blank value shows; empty for most types.
    virtual String BlankText(bool displayText) const;

    virtual String GetAsString() const;
    virtual int GetAsInteger() const;
    virtual bool GetAsBoolean() const;
    virtual double GetAsFloat() const;
    virtual double GetAsDateTime() const;

    // A number the engine delivered, whichever of its two number forms it came in; 0 for
    // anything else.
    static double ValueAsDouble(const engine::FieldValue& value);
    static std::int64_t ValueAsInteger(const engine::FieldValue& value);

    // False for a blank field.
    bool GetValue(engine::FieldValue& value) const;
    void SetValue(const engine::FieldValue& value);
    // Raises the platform's "cannot access field as type" error.
    [[noreturn]] void AccessError(const char* typeName) const;
    [[noreturn]] void RangeError(double value, double minimum, double maximum) const;
    // Tells the dataset that a property the grid lays out by (label, width, visibility) changed.
    void LayoutChanged();

    void SetDataType(TFieldType type) { m_dataType = type; }

private:
    friend class TDataSet;

    TDataSet* m_dataSet{nullptr};
    String m_fieldName;
    String m_displayLabel;
    int m_displayWidth{0};
    bool m_visible{true};
    TAlignment m_alignment{taLeftJustify};
    TFieldType m_dataType;
    int m_size;
    int m_fieldNo{0};
    bool m_readOnly{false};
    bool m_required{false};
    bool m_calculated{false};
};
