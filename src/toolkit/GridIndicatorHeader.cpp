/*
 * Draws the narrow column left of the rows: a button-coloured section per row with edge lines, and
 * a small mark at the grid's current row. Sections count from the top of the window, so the top
 * row is added before comparing with the current row. Which mark to draw is read from the grid at
 * each paint, so a changed state needs only a repaint.
 */
#include "toolkit/GridIndicatorHeader.h"

#include "toolkit/GraphicsImpl.h"
#include "toolkit/GridView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIndicatorWidth = 12;

} // namespace

GridIndicatorHeader::GridIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    // Fixed sections keep the user from dragging row heights, which the program sets.
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize GridIndicatorHeader::sizeHint() const
{
    return QSize(kIndicatorWidth, defaultSectionSize());
}

void GridIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->fillRect(rect, palette().button());
    // The edges as one-pixel fills: the same pixels as a cosmetic pen's lines, for less.
    const QColor edge = palette().dark().color();
    FillHairline(*painter, QRect(rect.right(), rect.top(), 1, rect.height()), edge);
    FillHairline(*painter, QRect(rect.left(), rect.bottom(), rect.width(), 1), edge);
    if (m_grid && logicalIndex + m_grid->TopRow() == m_grid->CurrentRow()) {
        painter->save();
        // The adjustment leaves out the right and bottom edge lines, so the mark is centred in
        // what remains. The pen and brush it sets are undone by the restore.
        PaintIndicator(*painter, rect.adjusted(0, 0, -1, -1), m_grid->Indicator());
        painter->restore();
    }
}

void GridIndicatorHeader::PaintIndicator(QPainter& painter, const QRect& rect, TGridIndicator indicator)
{
    // All marks are drawn as offsets from this centre. A section 12 by 17 at the origin arrives as
    // 11 by 16 with its centre at (5, 7), so the arrow runs from (3, 3) to its tip at (7, 7) and
    // back to (3, 11).
    const QPoint c = rect.center();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    switch (indicator) {
    case giBrowse: {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 2, c.y() - 4);
        arrow.lineTo(c.x() + 2, c.y());
        arrow.lineTo(c.x() - 2, c.y() + 4);
        arrow.closeSubpath();
        painter.drawPath(arrow);
        break;
    }
    case giEdit:
        painter.drawLine(c.x(), c.y() - 4, c.x(), c.y() + 4);
        painter.drawLine(c.x() - 2, c.y() - 4, c.x() + 2, c.y() - 4);
        painter.drawLine(c.x() - 2, c.y() + 4, c.x() + 2, c.y() + 4);
        break;
    case giInsert:
        painter.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        painter.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
        painter.drawLine(c.x() - 2, c.y() - 2, c.x() + 2, c.y() + 2);
        painter.drawLine(c.x() - 2, c.y() + 2, c.x() + 2, c.y() - 2);
        break;
    case giNone:
        break;
    }
}

// When activation changes no colours, the event goes past the header view's own handling straight
// to the scroll area.
bool GridIndicatorHeader::viewportEvent(QEvent* event)
{
    return ActivationLeavesLookAlone(*this, event) ? QAbstractScrollArea::viewportEvent(event)
                                                   : QHeaderView::viewportEvent(event);
}
