#pragma once

#include "data/DataSet.h"
#include "toolkit/Component.h"

#include <functional>
#include <vector>

class TDataLink;
class TField;

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

// Connects data-aware controls (through their data links) to a dataset. It passes on the
// dataset's events: the links hear them first, then OnDataChange runs. A state change tells
// the links, then runs OnStateChange and, when the dataset just became active, OnDataChange.
class TDataSource : public TComponent
{
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet* dataSet);
    // The dataset's state while the source is enabled and has one; dsInactive otherwise.
    TDataSetState State() const { return m_state; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Whether a control's typing may put the dataset into edit state.
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // Puts a browsing dataset into edit state when AutoEdit allows it.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const;

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void DataSetDestroyed();
    void UpdateState();
    void SetState(TDataSetState state);
    void NotifyDataLinks(TDataEvent event, std::intptr_t info);
    void DataSetOpened();
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);

    TDataSet* m_dataSet{nullptr};
    TDataSetState m_state{dsInactive};
    bool m_enabled{true};
    bool m_autoEdit{true};
    std::vector<TDataLink*> m_dataLinks;
};
