/*
 * Presents a window of the provider's rows to Qt as a small table. The grid sets how many rows and
 * columns the window has and at which provider row it starts; the model announces each change so
 * that the view follows. Cell texts are not stored: each request adds the offset to the window row
 * and asks the provider. Without an attached grid all data is empty.
 */
#include "toolkit/GridModel.h"

#include "toolkit/ControlImpl.h"
#include "toolkit/Grid.h"

#include <algorithm>

namespace {

Qt::Alignment ToQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Qt requires each change of the counts to stand between its begin and end calls, with the
// affected range named beforehand. Going from 20 rows to 15 removes 15 to 19; going back inserts
// the same range. Negative counts are taken as 0, and an equal count announces nothing.
void GridModel::SetShape(int rows, int columns)
{
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    } else if (columns > m_columns) {
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    }
    if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

void GridModel::ContentsChanged()
{
    if (m_rows > 0 && m_columns > 0) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::DisplayRole});
    }
    // Titles exist even with no rows, so this is sent in either case. With no columns the last
    // section would be -1 and is raised to 0.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, m_columns - 1));
}

void GridModel::SetOffset(int offset)
{
    // Moving the window keeps the row count, so the view only has to read the same cells again. An
    // unchanged offset or an empty window causes no repaint.
    if (offset != m_offset && m_rows > 0 && m_columns > 0) {
        m_offset = offset;
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1), {Qt::DisplayRole});
    } else {
        m_offset = offset;
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!m_grid || !index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        TGridProvider* provider = m_grid->Provider();
        if (!provider) {
            return {};
        }
        // Reading a row may fail (a damaged file); the error is reported once the paint
        // is over, and the cell stays empty. The request travels as one pointer, so the
        // guard's function object needs no allocation for each cell painted.
        struct Request
        {
            TGridProvider* Provider;
            int Row;
            int Column;
            // With offset 1000, window row 3 asks for the provider's row 1003. Text starts out
            // empty, and that is what a failed read returns.
            String Text;
        } request{provider, m_offset + index.row(), index.column(), String()};
        RunGuardedDeferred([r = &request] { r->Text = r->Provider->GridCellText(r->Row, r->Column); });
        return request.Text;
    }
    // Column() throws for an index out of range, so the grid's own count is checked here, not only
    // the model's.
    if (role == Qt::TextAlignmentRole && index.column() < m_grid->ColumnCount()) {
        return QVariant::fromValue(ToQtAlignment(m_grid->Column(index.column()).Alignment));
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_grid || orientation != Qt::Horizontal || section < 0 || section >= m_grid->ColumnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_grid->Column(section).Title;
    }
    if (role == Qt::TextAlignmentRole) {
        // Titles are left-aligned whatever the alignment of their column's cells.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}
