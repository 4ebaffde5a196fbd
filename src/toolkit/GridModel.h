#pragma once

// Toolkit-private: the rows of a grid as Qt's table view sees them.
#include <QAbstractTableModel>

class TCustomGrid;

// The rows as Qt sees them: only the window of rows that fits the view, starting at the
// provider's row Offset(). Qt's views keep a record for every row they are given, so a
// million-row table given whole would cost memory and time for rows never shown; the grid
// scrolls the window instead. The cells come from the provider each time Qt paints one.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    // Grows or shrinks the rows and columns at their ends. A reset would do, but it makes the
    // view rebuild its row sections and forget its column widths each time.
    void SetShape(int rows, int columns);
    void ContentsChanged();

    int Rows() const { return m_rows; }
    int Offset() const { return m_offset; }
    void SetOffset(int offset);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    TCustomGrid* m_grid{nullptr};
    int m_rows{0};
    int m_columns{0};
    int m_offset{0};
};
