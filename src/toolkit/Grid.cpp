/*
 * Shows a provider's rows through a Qt table view whose model holds only the rows that fit,
 * shifted by an offset. Row numbers here count from the provider's first row; subtracting the
 * model's offset gives the row in the view. Changes to rows, columns or size pass through
 * ApplyWindow, which sets shape, offset and scroll bar, and then through ShowCurrentCell, which
 * puts Qt's cursor where the grid's own current cell is. The grid's current row and column are the
 * authority, since Qt's cursor disappears when the row is scrolled out.
 */
#include "toolkit/Grid.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/GridView.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

TCustomGrid::TCustomGrid(TComponent* owner) : TWinControl(owner, new GridView())
{
    View()->Attach(this);
    ForwardEventsFrom(View()->viewport());
    SetTabStop(true);
    SetColor(clWindow);
    // The handler runs only on later changes, so the initial title font is applied by hand below.
    m_titleFont.OnChange = [this](TObject*) {
        ApplyTitleFont();
        GridFontsChanged();
    };
    ApplyTitleFont();
    ApplyHeaderOptions();
    View()->verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid()
{
    // The links are cut while the grid is still whole: its members are gone by the time the base
    // destructor runs, and the view must not reach them then. The provider is only forgotten, not
    // deleted.
    m_titleFont.OnChange = nullptr;
    m_provider = nullptr;
    View()->Detach();
}

GridView* TCustomGrid::View() const
{
    return static_cast<GridView*>(Widget());
}

// A null provider is allowed and leaves the grid with no rows. The pointer is kept, so the
// provider must outlive its use here or be replaced first.
void TCustomGrid::SetProvider(TGridProvider* provider)
{
    m_provider = provider;
    RowsChanged();
}

void TCustomGrid::SetColumns(const std::vector<TGridColumn>& columns)
{
    // RowsChanged passes m_columns itself, a self-assignment that leaves the vector as it is.
    m_columns = columns;
    m_rowCount = m_provider ? std::max(0, m_provider->GridRowCount()) : 0;
    // Above zero while the grid itself is changing the view. It is a counter, not a flag, so that
    // sections may nest; each increment needs its decrement.
    ++m_programChange;
    ApplyWindow(View()->Model().Offset());
    View()->Model().ContentsChanged();
    std::vector<int> widths;
    widths.reserve(m_columns.size());
    for (const TGridColumn& column : m_columns) {
        widths.push_back(column.Width);
    }
    View()->SetColumnWidths(widths);
    --m_programChange;
    // The new set may be shorter, so the current column is brought back into range; with no
    // columns at all it becomes 0. SetCurrentRow then does the same for the row.
    m_currentColumn = std::clamp(m_currentColumn, 0, std::max(0, ColumnCount() - 1));
    SetCurrentRow(m_currentRow);
}

int TCustomGrid::ColumnWidth(int column) const
{
    return Column(column).Width;
}

void TCustomGrid::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_columns[static_cast<std::size_t>(column)].Width = width;
    ++m_programChange;
    View()->horizontalHeader()->resizeSection(column, width);
    --m_programChange;
}

// Records a width that the header already has, so nothing is resized here. Unlike SetColumnWidth,
// it tells the provider.
void TCustomGrid::ColumnResizedByUser(int column, int width)
{
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    m_columns[static_cast<std::size_t>(column)].Width = width;
    if (m_provider) {
        m_provider->GridColumnResized(column, width);
    }
}

void TCustomGrid::RowsChanged()
{
    const int rows = m_provider ? std::max(0, m_provider->GridRowCount()) : 0;
    // Only a change in the number of rows or columns needs the window rebuilt; otherwise
    // refreshing the contents is enough and the column widths are left alone.
    if (rows != m_rowCount || View()->Model().columnCount() != ColumnCount()) {
        SetColumns(m_columns);
    } else {
        View()->Model().ContentsChanged();
        SetCurrentRow(m_currentRow);
    }
}

// Makes `top` the first row shown, as far as possible. With 100 rows and room for 10, the last
// valid top is 90, so a request for 95 gives 90; when all rows fit it is 0. Callers raise
// m_programChange around the call.
void TCustomGrid::ApplyWindow(int top)
{

    GridView* view = View();
    const int window = std::min(m_rowCount, view->FittingRows());
    view->Model().SetShape(window, ColumnCount());
    view->Model().SetOffset(std::clamp(top, 0, std::max(0, m_rowCount - window)));
    view->SyncScrollBar();
}

// For when the number of rows that fit may have changed. It ends in SetCurrentRow, so a current
// row pushed out of the window is brought back into sight.
void TCustomGrid::UpdateWindow()
{
    ++m_programChange;
    ApplyWindow(View()->Model().Offset());
    --m_programChange;
    SetCurrentRow(m_currentRow);
}

void TCustomGrid::ScrollToTop(int top)
{

    ++m_programChange;
    ApplyWindow(top);
    --m_programChange;
    // SetCurrentRow would pull the window straight back to the current row; this call lets the row
    // scroll out of sight while the grid still remembers it.
    ShowCurrentCell();
}

void TCustomGrid::ShowCurrentCell()
{
    GridView* view = View();
    // The row within the window: row 25 at offset 20 is view row 5. A result outside the window
    // means there is no cell to put the cursor on.
    const int row = m_currentRow - view->Model().Offset();
    ++m_programChange;
    if (m_currentRow >= 0 && row >= 0 && row < view->Model().Rows() && ColumnCount() > 0) {
        const QModelIndex index = view->Model().index(row, std::clamp(m_currentColumn, 0, ColumnCount() - 1));
        const QModelIndex previous = view->currentIndex();
        // Qt repaints the cells that lose and gain the cursor; a highlighted row needs the
        // rest of both rows repainted too.
        if (m_rowSelect && previous.isValid() && previous.row() != row) {
            view->UpdateRow(previous.row());
            view->UpdateRow(row);
        }
        // NoUpdate moves the cursor without selecting anything.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        view->scrollTo(index);
    } else {
        view->selectionModel()->clear();
    }
    --m_programChange;
    view->RepaintIndicator();
}

void TCustomGrid::SetCurrentRow(int row)
{
    GridView* view = View();
    // A row out of range means no current row, kept as -1; this also covers a row lost when the
    // row count shrank.
    m_currentRow = row >= 0 && row < m_rowCount ? row : -1;

    if (m_currentRow >= 0) {
        // The window moves just far enough to show the row.
        const int top = view->Model().Offset();
        const int window = view->Model().Rows();
        if (m_currentRow < top || m_currentRow >= top + window) {
            ++m_programChange;
            // A row above the window becomes its first, a row below it the last: with rows 20 to
            // 29 shown, row 35 gives top 35 - 10 + 1 = 26, so 26 to 35 are shown.
            ApplyWindow(m_currentRow < top ? m_currentRow : m_currentRow - window + 1);
            --m_programChange;
        }
    }
    ShowCurrentCell();
}

void TCustomGrid::SetCurrentColumn(int column)
{
    // Going through SetCurrentRow moves the cursor to the new column and brings the row into view
    // if it had been scrolled away.
    m_currentColumn = std::clamp(column, 0, std::max(0, ColumnCount() - 1));
    SetCurrentRow(m_currentRow);
}

int TCustomGrid::TopRow() const
{
    return View()->Model().Offset();
}

// How many rows have room, not limited here to the rows that exist.
int TCustomGrid::VisibleRowCount() const
{
    return View()->FittingRows();
}

int TCustomGrid::RowAt(int y) const
{
    // `y` is relative to the whole view, while rowAt counts from the viewport, which begins below
    // the titles. -1 is passed on untouched, since adding the offset would turn a miss into a real
    // row.
    const QPoint inViewport = View()->viewport()->mapFrom(View(), QPoint(0, y));
    const int row = View()->rowAt(inViewport.y());
    return row < 0 ? -1 : row + TopRow();
}

void TCustomGrid::SetIndicator(TGridIndicator indicator)
{
    if (indicator != m_indicator) {
        m_indicator = indicator;
        View()->RepaintIndicator();
    }
}

void TCustomGrid::SetShowTitles(bool value)
{
    if (value != m_showTitles) {
        m_showTitles = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetShowIndicator(bool value)
{
    if (value != m_showIndicator) {
        m_showIndicator = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetColLines(bool value)
{
    if (value != m_colLines) {
        m_colLines = value;
        View()->viewport()->update();
    }
}

void TCustomGrid::SetRowLines(bool value)
{
    if (value != m_rowLines) {
        m_rowLines = value;
        View()->viewport()->update();
    }
}

void TCustomGrid::SetColumnResize(bool value)
{
    if (value != m_columnResize) {
        m_columnResize = value;
        ApplyHeaderOptions();
    }
}

void TCustomGrid::SetRowSelect(bool value)
{
    if (value != m_rowSelect) {
        m_rowSelect = value;
        // The highlight covers a whole row or just one cell, so more than the current cell has to
        // be repainted.
        View()->viewport()->update();
        SetCurrentRow(m_currentRow);
    }
}

void TCustomGrid::SetBorderStyle(TBorderStyle style)
{
    if (style != m_borderStyle) {
        m_borderStyle = style;
        View()->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
}

void TCustomGrid::ApplyHeaderOptions()
{
    GridView* view = View();
    view->horizontalHeader()->setVisible(m_showTitles);
    view->verticalHeader()->setVisible(m_showIndicator);
    // Fixed stops only the user's dragging; SetColumnWidth still works.
    view->horizontalHeader()->setSectionResizeMode(m_columnResize ? QHeaderView::Interactive
                                                                  : QHeaderView::Fixed);
}

void TCustomGrid::ApplyTitleFont()
{
    View()->horizontalHeader()->setFont(ToQFont(m_titleFont));
}

int TCustomGrid::DefaultRowHeight() const
{
    return QFontMetrics(View()->font()).height() + 3;
}

int TCustomGrid::TextWidth(const String& text) const
{
    return QFontMetrics(View()->font()).horizontalAdvance(text);
}

int TCustomGrid::TitleTextWidth(const String& text) const
{
    // Titles have their own font, so measuring them with the view's font as TextWidth does would
    // give wrong widths.
    return QFontMetrics(ToQFont(m_titleFont)).horizontalAdvance(text);
}

void TCustomGrid::FontChanged()
{
    // The base goes first because DefaultRowHeight reads the view's font. The row height in turn
    // decides how many rows fit, so the window is updated after it.
    TWinControl::FontChanged();
    View()->verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    UpdateWindow();
    GridFontsChanged();
}
