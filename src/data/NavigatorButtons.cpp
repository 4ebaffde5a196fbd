/*
 * Holds the layout, enabling, action and hint rules of a navigator bar as free functions without
 * state of their own. A bar passes in its flags and dataset, then applies the returned cells and
 * enabled states to its buttons itself.
 */
#include "data/NavigatorButtons.h"

#include "data/DataMessages.h"
#include "data/DataSet.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Strings.h"

#include <algorithm>

TNavigatorLayout FitNavigatorButtons(const std::vector<bool>& visible, bool aligned, int minWidth,
                                     int minHeight, int& width, int& height)
{
    // At least 1, so the divisions below work with no button visible.
    const int n = std::max(1, static_cast<int>(std::count(visible.begin(), visible.end(), true)));
    width = std::max(width, n * (minWidth - 1) + 1);
    height = std::max(height, minHeight);
    TNavigatorLayout layout;
    layout.CellWidth = (width - 1) / n + 1;
    const int needed = n * (layout.CellWidth - 1) + 1;
    if (!aligned) {
        // Must precede the spare computation: an unaligned bar then has no spare pixels.
        width = needed;
    }
    layout.Cells.resize(visible.size());
    int x = 0;
    const int spare = width - needed;
    // Spare is below n, so a button gains at most one pixel. Three buttons, minWidth 20, aligned
    // width 102: CellWidth is 34, needed 100, spare 2. The accumulator goes 1, 2, 0, 1, giving
    // widths 35, 34, 35 at 0, 34, 67, which ends exactly at 102.
    int accumulator = n / 2;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i]) {
            continue;
        }
        int extra = 0;
        if (spare != 0) {
            accumulator -= spare;
            if (accumulator < 0) {
                accumulator += n;
                extra = 1;
            }
        }
        layout.Cells[i] = TNavigatorCell{x, layout.CellWidth + extra};
        x += layout.CellWidth - 1 + extra;
    }
    return layout;
}

bool DeleteRecordConfirmed(TDataSet& dataSet, bool confirm)
{
    // Without confirm the dialog is never opened.
    if (confirm && MessageDlg(MessageText(datamessages::kDeleteRecordQuestion), mtConfirmation,
                              TMsgDlgButtons{mbOK, mbCancel}) == mrCancel) {
        return false;
    }
    dataSet.Delete();
    return true;
}

void RunNavigatorAction(TDataSet& dataSet, TNavigatorAction action, bool confirmDelete)
{
    switch (action) {
    case TNavigatorAction::First:
        dataSet.First();
        break;
    case TNavigatorAction::Prior:
        dataSet.Prior();
        break;
    case TNavigatorAction::Next:
        dataSet.Next();
        break;
    case TNavigatorAction::Last:
        dataSet.Last();
        break;
    case TNavigatorAction::Insert:
        dataSet.Insert();
        break;
    case TNavigatorAction::Delete:
        DeleteRecordConfirmed(dataSet, confirmDelete);
        break;
    case TNavigatorAction::Edit:
        dataSet.Edit();
        break;
    case TNavigatorAction::Post:
        dataSet.Post();
        break;
    case TNavigatorAction::Cancel:
        dataSet.Cancel();
        break;
    case TNavigatorAction::Refresh:
        dataSet.Refresh();
        break;
    }
}

TNavigatorMoves NavigatorMoves(bool active, const TDataSet* dataSet)
{
    if (!active || !dataSet) {
        return {};
    }
    const bool up = !dataSet->Bof();
    const bool down = !dataSet->Eof();
    // The values follow the struct's field order, and as all are bool a swap would still compile.
    // On the first of several records First and Prior are off, Next and Last on. Bof and Eof
    // together mean no record, so Delete is off.
    return {up, up, down, down, dataSet->CanModify() && !(dataSet->Bof() && dataSet->Eof())};
}

TNavigatorEdits NavigatorEdits(bool canModify, bool editing)
{
    // While editing, Insert stays on, Edit goes off, and Post and Cancel come on.
    return {canModify, canModify && !editing, canModify && editing, canModify && editing};
}

String NavigatorHint(const TStrings& hints, int index, const char* standard)
{
    // A hint list shorter than the bar is fine; the remaining buttons use their standard hints.
    const String own = index < hints.Count() ? hints.Strings(index) : String();
    if (!own.isEmpty()) {
        return own;
    }
    return standard ? MessageText(standard) : String();
}
