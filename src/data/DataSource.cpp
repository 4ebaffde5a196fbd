/*
 * Keeps a list of data links in step with one dataset and runs the source's own handlers. The
 * dataset's events arrive in DataEvent, while changes made on the source itself, such as
 * SetDataSet and SetEnabled, go to UpdateState, which derives the state from the dataset and the
 * enabled flag. SetState then announces it only if it differs from m_state. Links and source point
 * at each other, so AddDataLink and RemoveDataLink change both sides together.
 */
#include "data/DataSource.h"

#include "data/DataLink.h"
#include "data/StillListed.h"

#include <algorithm>

TDataSource::TDataSource(TComponent* owner) : TComponent(owner)
{
}

TDataSource::~TDataSource()
{
    // Links outlive their source in any order of destruction: unhook each one first.
    while (!m_dataLinks.empty()) {
        // Erases the link from the vector, which is what ends the loop.
        RemoveDataLink(m_dataLinks.back());
    }
    if (m_dataSet) {
        m_dataSet->RemoveDataSource(this);
        m_dataSet = nullptr;
    }
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == m_dataSet) {
        return;
    }
    if (m_dataSet) {
        m_dataSet->RemoveDataSource(this);
        RemoveFreeNotification(m_dataSet);
        // Cleared before UpdateState, which then computes dsInactive. Going from one browsing
        // dataset to another thus gives dsBrowse, dsInactive, dsBrowse instead of no change at
        // all.
        m_dataSet = nullptr;
        // The links see the old dataset go before the new one comes, as a switch of views
        // must rebuild every control even when both datasets are open.
        UpdateState();
    }
    if (dataSet) {
        m_dataSet = dataSet;
        dataSet->AddDataSource(this);
        FreeNotification(dataSet);
        UpdateState();
    }
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled != m_enabled) {
        m_enabled = enabled;
        UpdateState();
    }
}

void TDataSource::Edit()
{
    // Tests the source's own state, so a disabled source, which is dsInactive, never starts an
    // edit.
    if (m_autoEdit && m_state == dsBrowse && m_dataSet) {
        m_dataSet->Edit();
    }
}

bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const
{
    return dataSet && m_dataSet == dataSet;
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_dataSet) {
        DataSetDestroyed();
    }
}

void TDataSource::DataSetDestroyed()
{
    if (!m_dataSet) {
        return;
    }
    m_dataSet->RemoveDataSource(this);
    m_dataSet = nullptr;
    UpdateState();
}

void TDataSource::UpdateState()
{
    SetState(m_dataSet && m_enabled ? m_dataSet->State() : dsInactive);
}

void TDataSource::SetState(TDataSetState state)
{
    if (state == m_state) {
        return;
    }
    const TDataSetState prior = m_state;
    // Stored before anyone is told, so that a link or handler asking for State() gets the new
    // value.
    m_state = state;
    NotifyDataLinks(deUpdateState, 0);
    if (ComponentState().Contains(csDestroying)) {
        return;
    }
    if (OnStateChange) {
        OnStateChange(this);
    }
    // Opening (dsInactive to dsBrowse) runs both handlers; going from dsBrowse to dsEdit runs only
    // OnStateChange.
    if (prior == dsInactive && OnDataChange) {
        OnDataChange(this, nullptr);
    }
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info)
{
    // Not forwarded as it is: the links hear of it through SetState, and only if the source's own
    // state really changes.
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (m_state == dsInactive) {
        return;
    }
    NotifyDataLinks(event, info);
    switch (event) {
    case deFieldChange:
        if (OnDataChange) {
            // For this event info carries the field's pointer; the record-wide events below pass
            // nullptr instead.
            OnDataChange(this, reinterpret_cast<TField*>(info));
        }
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange) {
            OnDataChange(this, nullptr);
        }
        break;
    case deUpdateRecord:
        if (OnUpdateData) {
            OnUpdateData(this);
        }
        break;
    default:
        break;
    }
}

void TDataSource::DataSetOpened()
{
    if (m_state == dsInactive) {
        return;
    }
    ForEachStillListed(m_dataLinks, [](TDataLink* link) {
        if (link->Active()) {
            link->DataSetOpened();
        }
    });
}

void TDataSource::NotifyDataLinks(TDataEvent event, std::intptr_t info)
{
    ForEachStillListed(m_dataLinks, [event, info](TDataLink* link) { link->DataEvent(event, info); });
}

void TDataSource::AddDataLink(TDataLink* link)
{
    m_dataLinks.push_back(link);
    link->m_dataSource = this;
    link->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    // Cleared before the link's UpdateState, so that the link finds itself without a source when
    // it works out its state.
    link->m_dataSource = nullptr;
    m_dataLinks.erase(std::remove(m_dataLinks.begin(), m_dataLinks.end(), link), m_dataLinks.end());
    link->UpdateState();
}
