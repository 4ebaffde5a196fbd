#pragma once

#include "data/DataSet.h"
#include "toolkit/Component.h"
#include "toolkit/Object.h"

class TDataSource;
class TField;

// A control's connection to a data source. Derived links override the notifications they
// need; the defaults pass a scroll and a layout change on as a data-set change, and that as
// a record change of the whole record.
class TDataLink : public TObject
{
public:
    TDataLink() = default;
    ~TDataLink() override;

    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* dataSource);
    // For a control's link: also moves the control's removal notice to the new source, so the
    // control hears when its source is freed (and lets go of it in its Notification).
    void SetDataSource(TDataSource* dataSource, TComponent& control);
    TDataSet* DataSet() const;
    // The source has an open dataset.
    bool Active() const { return m_active; }
    // The dataset is in edit, insert or key-editing state and the link is not read-only.
    bool Editing() const { return m_editing; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // Asks the source to put its dataset into edit state; answers Editing afterwards.
    bool Edit();
    // Makes the control write its pending edit (UpdateData) now.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance);
    virtual void EditingChanged() {}
    virtual void FocusControl(TField* field);
    virtual void LayoutChanged() { DataSetChanged(); }
    // The dataset has finished opening: its after-open handler has run and the layout changes
    // it made have been told.
    virtual void DataSetOpened() {}
    // `field` is nullptr when the whole record changed.
    virtual void RecordChanged(TField* field);
    virtual void UpdateData() {}

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void UpdateState();
    void SetActive(bool active);
    void SetEditing(bool editing);

    TDataSource* m_dataSource{nullptr};
    bool m_active{false};
    bool m_editing{false};
    bool m_readOnly{false};
    bool m_updating{false};
};
