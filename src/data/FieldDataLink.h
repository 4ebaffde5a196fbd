#pragma once

#include "data/DataLink.h"
#include "system/String.h"
#include "toolkit/Object.h"

// The link of a control that shows one field (a memo, an edit): it finds the field by name
// whenever the dataset opens or its layout changes, and reports changes of that field only.
class TFieldDataLink : public TDataLink
{
public:
    TFieldDataLink() = default;
    ~TFieldDataLink() override;

    const String& FieldName() const { return m_fieldName; }
    void SetFieldName(const String& name);
    // The field while the link is active; nullptr otherwise.
    TField* Field() const { return m_field; }
    // The field exists, the link is not read-only and the field accepts a value.
    bool CanModify() const;
    // Asks for edit state when the field can be modified; answers Editing.
    bool Edit();
    // The control's text differs from the field: UpdateData is due at the next UpdateRecord.
    void Modified() { m_modified = true; }
    // Shows the field's value again, dropping the control's change.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;
    // The dataset's layout changed and the field is still the same one: its value did not
    // change, only how fields are shown (label, width, visibility).
    TNotifyEvent OnLayoutChange;
    // The dataset asks the control of this field to take the focus.
    TNotifyEvent OnFocusRequest;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField* field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    TField* FindField() const;
    void UpdateField();
    void SetField(TField* field);

    String m_fieldName;
    TField* m_field{nullptr};
    bool m_modified{false};
};
