/*
 * Opens a find dialog on a table once the table has passed three checks. Execute runs the checks,
 * then builds the dialog, and turns an exception from either step into an error box. The table
 * pointer is not owned: Notification clears it when the table is removed, so a later Execute
 * reports a missing table.
 */
#include "components/Locate.h"

#include "components/Finder.h"
#include "data/Table.h"
#include "toolkit/MessageSeam.h"

#include <memory>

TDBLocate::TDBLocate(TComponent* owner) : TComponent(owner)
{
}

TDBLocate::~TDBLocate() = default;

void TDBLocate::SetSearchTable(TTable* table)
{
    WatchSearchTable(*this, m_searchTable, table);
}

void TDBLocate::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_searchTable) {
        m_searchTable = nullptr;
    }
}

void TDBLocate::Execute()
{
    try {
        CheckSearchTable();
        OpenDialog();
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtError, {mbOK});
    } catch (const std::exception& error) {
        MessageDlg(String::fromUtf8(error.what()), mtError, {mbOK});
    }
}

// The null test comes first because the two after it read the table. The first test that fails
// decides the message.
void TDBLocate::CheckSearchTable() const
{
    if (!m_searchTable) {
        throw ETDBLocateError(MessageText(locatemessages::kSearchTableNotAssigned));
    }
    if (!m_searchTable->Active()) {
        throw ETDBLocateError(MessageText(locatemessages::kSearchTableNotActive));
    }
    if (m_searchTable->IndexFieldCount() == 0) {
        throw ETDBLocateError(MessageText(locatemessages::kSearchTableNotIndexed));
    }
}

void TDBLocate::OpenDialog()
{
    // Held here until it is on the screen, so that a dialog failing on its way there is freed.
    auto dialog = std::make_unique<TFindForm>(this);
    dialog->SetSearchTable(m_searchTable);
    dialog->SetUseDisplayLabels(m_useDisplayLabels);
    dialog->SetShowHint(m_showHints);
    dialog->Show();
    // From here on the owner given to the constructor frees the dialog.
    dialog.release();
}
