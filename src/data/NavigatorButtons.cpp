#include "data/NavigatorButtons.h"

#include "data/DataMessages.h"
#include "data/DataSet.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <algorithm>

TNavigatorLayout FitNavigatorButtons(const std::vector<bool>& visible, bool aligned, int minWidth,
                                     int minHeight, int& width, int& height)
{
    const int n = std::max(1, static_cast<int>(std::count(visible.begin(), visible.end(), true)));
    width = std::max(width, n * (minWidth - 1) + 1);
    height = std::max(height, minHeight);
    TNavigatorLayout layout;
    layout.CellWidth = (width - 1) / n + 1;
    const int needed = n * (layout.CellWidth - 1) + 1;
    if (!aligned) {
        width = needed;
    }
    layout.Cells.resize(visible.size());
    int x = 0;
    const int spare = width - needed;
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
    if (confirm && MessageDlg(MessageText(datamessages::kDeleteRecordQuestion), mtConfirmation,
                              TMsgDlgButtons{mbOK, mbCancel}) == mrCancel) {
        return false;
    }
    dataSet.Delete();
    return true;
}
