/*
 * Connects one control to a data source and turns the source's events into virtual notifications.
 * UpdateState derives the active and editing flags from the source's state, and the setters notify
 * only on a real change. Other events are passed on only while the link is active.
 */
#include "data/DataLink.h"

#include "data/DataSource.h"

TDataLink::~TDataLink()
{
    if (m_dataSource) {
        m_dataSource->RemoveDataLink(this);
    }
}

void TDataLink::SetDataSource(TDataSource* dataSource)
{
    if (dataSource == m_dataSource) {
        return;
    }
    if (m_dataSource) {
        m_dataSource->RemoveDataLink(this);
    }
    // The link does not assign m_dataSource itself. That is left to its friend TDataSource when
    // links are added or removed.
    if (dataSource) {
        dataSource->AddDataLink(this);
    }
}

void TDataLink::SetDataSource(TDataSource* dataSource, TComponent& control)
{
    TDataSource* old = m_dataSource;
    if (dataSource == old) {
        return;
    }
    // Compared and remembered before the switch, because afterwards m_dataSource no longer names
    // the source whose notice has to be withdrawn.
    if (old) {
        control.RemoveFreeNotification(old);
    }
    SetDataSource(dataSource);
    if (dataSource) {
        control.FreeNotification(dataSource);
    }
}

TDataSet* TDataLink::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly != m_readOnly) {
        m_readOnly = readOnly;
        UpdateState();
    }
}

bool TDataLink::Edit()
{
    if (!m_readOnly && m_dataSource) {
        m_dataSource->Edit();
    }
    // Reports the resulting state, so a read-only link or a source that did not enter edit state
    // gives false.
    return m_editing;
}

void TDataLink::UpdateRecord()
{
    m_updating = true;
    try {
        UpdateData();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TDataLink::DataSetScrolled(int)
{
    DataSetChanged();
}

void TDataLink::FocusControl(TField*)
{
}

void TDataLink::RecordChanged(TField*)
{
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
    // Handled before the active test, since this event is what makes an inactive link active.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!m_active) {
        return;
    }
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        // A change the control itself is writing does not come back to it.
        if (!m_updating) {
            RecordChanged(reinterpret_cast<TField*>(info));
        }
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(static_cast<int>(info));
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField*>(info));
        break;
    case deUpdateState:
        break;
    }
}

void TDataLink::UpdateState()
{
    const TDataSetState state = m_dataSource ? m_dataSource->State() : dsInactive;
    SetActive(state != dsInactive);
    // Runs after SetActive, so ActiveChanged still sees the previous Editing value when both
    // change.
    SetEditing((state == dsEdit || state == dsInsert || state == dsSetKey) && !m_readOnly);
}

void TDataLink::SetActive(bool active)
{
    if (active != m_active) {
        m_active = active;
        ActiveChanged();
    }
}

void TDataLink::SetEditing(bool editing)
{
    if (editing != m_editing) {
        m_editing = editing;
        EditingChanged();
    }
}
