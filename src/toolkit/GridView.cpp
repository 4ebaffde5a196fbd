/*
 * Shows a grid through Qt's table view while giving Qt only the rows that fit. The vertical scroll
 * bar covers all the provider's rows, so scrolling moves the model's window instead of the view's
 * contents. Keys that change the row and clicks are passed to the provider, and the cell cursor
 * then follows the grid's current row. Two counters tell the user's actions from the program's:
 * m_syncing for scroll bar changes made here, and m_programChange, kept by the grid, for widths
 * and the current cell. Calls from Qt's events into the grid or provider go through RunGuarded.
 */
#include "toolkit/GridView.h"

#include "toolkit/Application.h"
#include "toolkit/Grid.h"
#include "toolkit/GridCellDelegate.h"
#include "toolkit/GridIndicatorHeader.h"
#include "toolkit/GridTitleHeader.h"
#include "toolkit/ScrollAreaStyle.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

GridView::GridView()
    : m_model(new GridModel(this)), m_indicator(new GridIndicatorHeader(this)),
      m_delegate(new GridCellDelegate(this))
{
    // The model comes first because setting it creates the selection model that Attach connects
    // to. Setting another model later would leave that connection on the old selection model.
    setModel(m_model);
    setVerticalHeader(m_indicator);
    setHorizontalHeader(new GridTitleHeader(this));
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setWordWrap(false);
    // The cell cursor is Qt's current index alone; the delegate paints it highlighted.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setMinimumSectionSize(4);
    PaintScrollArea(this);
}

// Each call adds its two connections, so attach a view once.
void GridView::Attach(TCustomGrid* grid)
{
    m_grid = grid;
    m_model->Attach(grid);
    m_indicator->Attach(grid);
    m_delegate->Attach(grid);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { CurrentChanged(current); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { SectionResized(section, size); });
}

// The connections stay in place; their handlers return at once while m_grid is null. The model
// then gives empty data, and the painters draw no mark or highlight.
void GridView::Detach()
{
    m_grid = nullptr;
    m_model->Attach(nullptr);
    m_indicator->Attach(nullptr);
    m_delegate->Attach(nullptr);
}

void GridView::SetColumnWidths(const std::vector<int>& widths)
{
    QHeaderView* header = horizontalHeader();
    bool resized = false;
    {
        // Held back, the header's resize notice does not reach the view, which would lay out
        // and repaint the columns on a timer of its own after the next paint.
        const QSignalBlocker quiet(header);
        // Widths beyond the header's sections are ignored, and sections beyond the widths stay as
        // they are.
        for (int c = 0; c < int(widths.size()) && c < header->count(); ++c) {
            if (header->sectionSize(c) != widths[std::size_t(c)]) {
                header->resizeSection(c, widths[std::size_t(c)]);
                resized = true;
            }
        }
    }
    // The blocked signals would have led to this work, so it is done here, once for all columns
    // and only if a width really changed.
    if (resized) {
        updateGeometries();
        viewport()->update();
    }
}

void GridView::RepaintIndicator()
{
    m_indicator->viewport()->update();
}

void GridView::SyncScrollBar()
{
    if (!m_grid) {
        return;
    }
    ++m_syncing;
    const int window = m_model->Rows();
    // With 1000 rows and a window of 20 the range is 0 to 980, so the bar's value is the number of
    // the top row. If all rows fit, the range is 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, m_grid->m_rowCount - window));
    verticalScrollBar()->setPageStep(std::max(1, window));
    verticalScrollBar()->setSingleStep(1);
    // Setting the range or value can call scrollContentsBy, which ignores the vertical part while
    // m_syncing is above zero. A counter is used because these calls can nest.
    verticalScrollBar()->setValue(m_model->Offset());
    --m_syncing;
}

// The base knows only the window's rows and may set the vertical bar accordingly. The sync
// afterwards puts the bar back to the window's offset, while a horizontal scroll remains.
void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    ++m_syncing;
    QTableView::scrollTo(index, hint);
    --m_syncing;
    SyncScrollBar();
}

// True when the window was activated or deactivated and the palette has the same colours for both
// states. The grid's view and both its headers use this test to pass over their base class's
// handling.
bool ActivationLeavesLookAlone(const QWidget& view, const QEvent* event)
{
    return (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) &&
           view.palette().isEqual(QPalette::Active, QPalette::Inactive);
}

bool GridView::viewportEvent(QEvent* event)
{
    return ActivationLeavesLookAlone(*this, event) ? QAbstractScrollArea::viewportEvent(event)
                                                   : QTableView::viewportEvent(event);
}

void GridView::updateGeometries()
{
    // The base sets the scroll bar for the window's rows; that passing value is not a scroll.
    ++m_syncing;
    QTableView::updateGeometries();
    --m_syncing;
    // Has to follow the base call, which leaves the bar with a range for the window's rows alone.
    SyncScrollBar();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    // The vertical distance is withheld from the base: the rows keep their places on screen and
    // show other contents once the window has moved.
    QTableView::scrollContentsBy(dx, 0);
    if (dy != 0 && m_syncing == 0 && m_grid) {
        TCustomGrid* grid = m_grid;
        const int top = verticalScrollBar()->value();
        RunGuarded([grid, top] { grid->ScrollToTop(top); });
    }
}

void GridView::resizeEvent(QResizeEvent* event)
{
    // The base lays out the new size first, so that the grid then fits its window to up-to-date
    // geometry.
    QTableView::resizeEvent(event);
    if (m_grid) {
        TCustomGrid* grid = m_grid;
        RunGuarded([grid] { grid->UpdateWindow(); });
    }
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    TGridProvider* provider = m_grid ? m_grid->Provider() : nullptr;
    if (!provider) {
        return QTableView::moveCursor(action, modifiers);
    }
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    // At least one row, so that the page keys still move in a view too low for a whole row.
    const int page = std::max(1, m_grid->VisibleRowCount());
    bool handled = true;
    RunGuarded([&] {
        switch (action) {
        case MoveUp:
            provider->GridMoveBy(-1);
            break;
        case MoveDown:
            provider->GridMoveBy(1);
            break;
        case MovePageUp:
            provider->GridMoveBy(-page);
            break;
        case MovePageDown:
            provider->GridMoveBy(page);
            break;
        case MoveHome:
            if (control) {
                provider->GridMoveToFirst();
            } else {
                // Without Ctrl, Home and End move within the row and are left to the base below.
                handled = false;
            }
            break;
        case MoveEnd:
            if (control) {
                provider->GridMoveToLast();
            } else {
                handled = false;
            }
            break;
        default:
            handled = false;
            break;
        }
    });
    // Read only after the provider was asked, since its answer may have changed both the current
    // row and the offset. Current row 105 with offset 100 gives window row 5; with no current row,
    // the -1 is raised to 0.
    const int row = std::max(0, m_grid->CurrentRow() - m_model->Offset());
    if (!handled) {
        const QModelIndex next = QTableView::moveCursor(action, modifiers);
        // Left, right, Home, End and Tab move between the cells of the current row only.
        return next.isValid() ? m_model->index(row, next.column()) : next;
    }
    return m_model->index(row, std::max(0, m_grid->CurrentColumn()));
}

// Runs for clicks and also after moveCursor, whose result Qt makes current. In the latter case the
// row normally equals the grid's current row already, so the provider is not asked a second time.
void GridView::CurrentChanged(const QModelIndex& current)
{
    if (!m_grid || m_grid->m_programChange > 0 || !current.isValid()) {
        return;
    }
    // The column is the grid's own affair and is taken over at once; only a change of row needs
    // the provider.
    m_grid->m_currentColumn = current.column();
    const int row = m_model->Offset() + current.row();
    if (row != m_grid->CurrentRow() && m_grid->Provider()) {
        TCustomGrid* grid = m_grid;
        RunGuarded([grid, row] { grid->Provider()->GridMoveTo(row); });
        // The provider answers with the row it really moved to; without an answer the
        // cell cursor returns to the current row.
        grid->SetCurrentRow(grid->CurrentRow());
    }
}

void GridView::SectionResized(int section, int size)
{
    // Widths set by the program are not the user's and must not be reported as such.
    if (!m_grid || m_grid->m_programChange > 0) {
        return;
    }
    TCustomGrid* grid = m_grid;
    RunGuarded([grid, section, size] { grid->ColumnResizedByUser(section, size); });
}
