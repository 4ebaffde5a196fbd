#pragma once

// Toolkit-private: the painting of a grid's cells.
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class TCustomGrid;

// Cells painted directly: background, clipped text and the grid lines the options ask for.
// The style's item painting does far more per cell than a grid of plain text needs, and a
// grid repaints a few hundred cells at every page.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // A cell's text laid out once and drawn from then on: scrolling by a row repaints every cell
    // of the window, nearly all with texts painted a moment before, and laying text out costs
    // more than drawing it. Clipped to the cell, single line, aligned as the column asks.
    void DrawCellText(QPainter& painter, const QRect& box, int flags, const QString& text) const;
    const QStaticText& LaidOut(const QFont& font, const QString& text) const;

    // A few windows' worth of cells.
    static constexpr qsizetype kLaidOutTexts = 2048;
    mutable QFont m_textFont;
    mutable QHash<QString, QStaticText> m_texts;

    // The highlight is the grid's current cell (or row), not a selection kept by Qt: moving the
    // cell cursor then costs no selection bookkeeping, and a jump through a million rows stays
    // as cheap as the rows it reads.
    static bool IsCurrent(const TCustomGrid& grid, const QModelIndex& index);

    TCustomGrid* m_grid{nullptr};
};
