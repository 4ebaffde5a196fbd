/*
 * Paints a grid cell in layers: background, text, separator lines and focus frame, each drawn over
 * the one before. The highlight is decided from the grid's current row and column, so the cell's
 * position in the view is first turned into a row of the provider. Text goes through a store of
 * laid-out strings that serves one font at a time. The store changes during painting, which is
 * const, hence its mutable members.
 */
#include "toolkit/GridCellDelegate.h"

#include "toolkit/GraphicsImpl.h"
#include "toolkit/Grid.h"

#include <QPainter>

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = m_grid && IsCurrent(*m_grid, index);
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int flags = (alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter)) |
                      Qt::TextSingleLine;
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    DrawCellText(*painter, r.adjusted(2, 0, -2, 0), flags, index.data(Qt::DisplayRole).toString());
    if (m_grid) {
        // One-pixel lines as solid fills: the same pixels as a cosmetic pen's line, without
        // the stroker's work twice for every cell.
        const QColor lineColor(192, 192, 192);
        if (m_grid->ColLines()) {
            FillHairline(*painter, QRect(r.right(), r.top(), 1, r.height()), lineColor);
        }
        if (m_grid->RowLines()) {
            FillHairline(*painter, QRect(r.left(), r.bottom(), r.width(), 1), lineColor);
        }
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QPen dotted(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);
        // A one-pixel pen covers one column and one row more than the rectangle's size. In a cell
        // 64 wide the rectangle is 62 wide and paints columns 0 to 62, leaving column 63 to the
        // grid line.
        painter->drawRect(r.adjusted(0, 0, -2, -2));
    }
}

void GridCellDelegate::DrawCellText(QPainter& painter, const QRect& box, int flags, const QString& text) const
{
    if (text.isEmpty()) {
        return;
    }
    // The reference points into m_texts, so it must be used before the next call to LaidOut, which
    // may clear or grow the hash.
    const QStaticText& laid = LaidOut(painter.font(), text);
    const QSizeF size = laid.size();
    qreal x = box.left();
    // With a box starting at 2 and 60 wide, a text 20 wide starts at 42 when right-aligned and at
    // 22 when centred. A text wider than the box starts left of it in both cases.
    if (flags & Qt::AlignRight) {
        x = box.left() + box.width() - size.width();
    } else if (flags & Qt::AlignHCenter) {
        x = box.left() + (box.width() - size.width()) / 2;
    }
    const QPointF at(x, box.top() + (box.height() - size.height()) / 2);
    // Clipping is set up only for text that sticks out of the box. The save and restore keep that
    // clip from cutting off the grid lines drawn afterwards.
    if (QRectF(at, size).toAlignedRect().intersected(box) != QRectF(at, size).toAlignedRect()) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        painter.drawStaticText(at, laid);
        painter.restore();
    } else {
        painter.drawStaticText(at, laid);
    }
}

const QStaticText& GridCellDelegate::LaidOut(const QFont& font, const QString& text) const
{
    // The hash is keyed by text alone, so a new font makes all its entries stale. The size limit
    // is tested before the lookup: a full hash is emptied even if it holds this text.
    if (!(font == m_textFont) || m_texts.size() >= kLaidOutTexts) {
        m_texts.clear();
        m_textFont = font;
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        QStaticText laid(line);
        // Plain text keeps cell contents that look like markup from being interpreted.
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font);
        it = m_texts.insert(text, laid);
    }
    return *it;
}

bool GridCellDelegate::IsCurrent(const TCustomGrid& grid, const QModelIndex& index)
{
    // The index counts from the top of the window: with row 100 on top, index row 5 is the
    // provider's row 105.
    return index.row() + grid.TopRow() == grid.CurrentRow() &&
           (grid.RowSelect() || index.column() == grid.CurrentColumn());
}
