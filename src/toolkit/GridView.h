#pragma once

// Toolkit-private: the table view behind a grid.
#include "toolkit/GridModel.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <vector>

class TCustomGrid;
class GridCellDelegate;
class GridIndicatorHeader;

// Qt's item views repaint every row and title at each activation of their window, for
// selection colours that may differ while it is inactive. Where the palette keeps them the
// same, as the system colours here do, that is a second paint of the whole grid after every
// dialog or wait window: the views below skip it.
bool ActivationLeavesLookAlone(const QWidget& view, const QEvent* event);

class GridView : public QTableView
{
public:
    GridView();

    void Attach(TCustomGrid* grid);
    // The grid is going: from now on the view asks nothing of it (hiding the widget during the
    // grid's destruction still moves the cell cursor).
    void Detach();

    GridModel& Model() { return *m_model; }
    void UpdateRow(int row)
    {
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
    }
    void RepaintIndicator();
    // Gives the columns their widths and lays the view out at once, so that a view whose
    // columns were just made again paints once instead of a second time on its own timer.
    void SetColumnWidths(const std::vector<int>& widths);

    // The scroll bar stands for all the provider's rows, not the window's.
    void SyncScrollBar();

    // Rows that fit the viewport whole.
    int FittingRows() const
    {
        const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
        return std::max(1, viewport()->height() / rowHeight);
    }

    // Qt scrolls to a cell by its place in the window, which is not the scroll bar's place;
    // only the horizontal part of that may stand.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void CurrentChanged(const QModelIndex& current);
    void SectionResized(int section, int size);

    TCustomGrid* m_grid{nullptr};
    GridModel* m_model;
    GridIndicatorHeader* m_indicator;
    GridCellDelegate* m_delegate;
    int m_syncing{0};
};
