/*
 * Ties a control to one field, found by name in the linked dataset, and calls the control's
 * handlers when it must show, save or lay out that field again. The name is looked up afresh when
 * it changes, when the link's active state changes and on layout changes; SetField then compares
 * the result with m_field. UpdateData hands over the control's value only while m_modified is set.
 */
#include "data/FieldDataLink.h"

#include "data/DataSet.h"
#include "data/Field.h"

TFieldDataLink::~TFieldDataLink()
{
    // Emptied before detaching, so that notifications set off by leaving the source no longer
    // reach these handlers.
    OnDataChange = nullptr;
    OnEditingChange = nullptr;
    OnActiveChange = nullptr;
    OnLayoutChange = nullptr;
    SetDataSource(nullptr);
}

void TFieldDataLink::SetFieldName(const String& name)
{
    if (name != m_fieldName) {
        m_fieldName = name;
        UpdateField();
    }
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && m_field && m_field->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify()) {
        TDataLink::Edit();
    }
    return Editing();
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange) {
        OnActiveChange(this);
    }
}

void TFieldDataLink::EditingChanged()
{
    if (OnEditingChange) {
        OnEditingChange(this);
    }
}

void TFieldDataLink::FocusControl(TField* field)
{
    // Only the link showing the requested field answers.
    if (field && field == m_field && OnFocusRequest) {
        OnFocusRequest(this);
    }
}

void TFieldDataLink::LayoutChanged()
{
    // Showing the record again would re-read the field and drop what the user is typing.
    TField* field = FindField();
    if (field != m_field) {
        SetField(field);
    } else if (field && OnLayoutChange) {
        OnLayoutChange(this);
    }
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // Null stands for the whole record and so concerns every field.
    if (!field || field == m_field) {
        if (OnDataChange) {
            OnDataChange(this);
        }
        m_modified = false;
    }
}

void TFieldDataLink::UpdateData()
{
    if (m_modified) {
        if (m_field && OnUpdateData) {
            OnUpdateData(this);
        }
        // Cleared only after the handler returns: if it throws, the value still counts as unsaved.
        m_modified = false;
    }
}

TField* TFieldDataLink::FindField() const
{
    // The platform's field-not-found error when the name is wrong.
    return Active() && !m_fieldName.isEmpty() ? DataSet()->FieldByName(m_fieldName) : nullptr;
}

void TFieldDataLink::UpdateField()
{
    SetField(FindField());
}

void TFieldDataLink::SetField(TField* field)
{
    if (field == m_field) {
        // Same field, but a new record set (a re-open): still show it afresh.
        if (field) {
            RecordChanged(nullptr);
        }
        return;
    }
    // Set before the notifications so that handlers see the new field. They run for null too,
    // which lets a control empty itself.
    m_field = field;
    EditingChanged();
    RecordChanged(nullptr);
}
