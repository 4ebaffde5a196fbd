#pragma once

#include "components/LocateError.h"
#include "toolkit/Component.h"

class TTable;

// Finds the records of one indexed table by the value of one of its fields. Execute opens a
// new, modeless "Locate Field Value" dialog (TFindForm) on the table each time; the dialog
// moves the table to the records it finds. Several dialogs may be open at once; they belong
// to the component and go with it.
class TDBLocate : public TComponent
{
public:
    explicit TDBLocate(TComponent* owner);
    ~TDBLocate() override;

    // Cleared when the table is freed.
    TTable* SearchTable() const { return m_searchTable; }
    void SetSearchTable(TTable* table);
    // The dialog lists the fields by their display labels instead of their names.
    bool UseDisplayLabels() const { return m_useDisplayLabels; }
    void SetUseDisplayLabels(bool value) { m_useDisplayLabels = value; }
    // The dialog shows the tooltips of its controls.
    bool ShowHints() const { return m_showHints; }
    void SetShowHints(bool value) { m_showHints = value; }

    // Checks the table and opens a dialog on it. Never raises: a failure is shown to the user
    // in an error box and no dialog opens.
    void Execute();

    void Notification(TComponent* component, TOperation operation) override;

private:
    void CheckSearchTable() const;
    void OpenDialog();

    TTable* m_searchTable{nullptr};
    bool m_useDisplayLabels{false};
    bool m_showHints{false};
};
