#pragma once

// Toolkit-private: the title row of a grid.
#include "toolkit/RecentImages.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QImage>

// The title row. The table view asks for its height at every geometry update, and a change of
// columns brings several; the base then lays out every title's text again. A title's size
// depends only on its text, the font and the style, so each is measured once.
class GridTitleHeader : public QHeaderView
{
public:
    explicit GridTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

    // A title painted once is drawn from then on: every change of columns repaints the row of
    // titles, nearly always with the same titles at the same widths, and the style's gradient
    // and text cost far more than copying them. A title under the mouse may show a hover or
    // pressed look and is painted as it is; so is one whose style leaves pixels transparent.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct TitleKey
    {
        QSize size;
        QString text;
        bool first;
        bool last;
        bool enabled;
        bool active;
        QFont font;
        qint64 palette;
        qreal ratio;

        bool operator==(const TitleKey&) const = default;
    };

    // Null when the style's title is not opaque all over, so that a copy could differ.
    const QImage* PaintedTitle(const TitleKey& key, const QRect& rect, int logicalIndex,
                               const QPainter& like) const;
    QImage PaintTitle(const TitleKey& key, const QRect& rect, int logicalIndex, const QPainter& like) const;

    static constexpr qsizetype kMeasuredTitles = 256;
    // A few grids' worth of titles.
    static constexpr std::size_t kPaintedTitles = 64;
    mutable QFont m_measuredFont;
    mutable QHash<QString, QSize> m_sizes;
    mutable RecentImages<TitleKey> m_titles{kPaintedTitles};
};
