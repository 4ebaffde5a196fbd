#pragma once

// Toolkit-private: the indicator column of a grid.
#include "toolkit/Grid.h"

#include <QHeaderView>

// The indicator column: empty cells, and at the current row the state's mark.
class GridIndicatorHeader : public QHeaderView
{
public:
    explicit GridIndicatorHeader(QWidget* parent);

    void Attach(TCustomGrid* grid) { m_grid = grid; }

    // The table view takes only the width; the base would measure every row's section for a
    // height nobody reads, at each geometry update.
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    static void PaintIndicator(QPainter& painter, const QRect& rect, TGridIndicator indicator);

    TCustomGrid* m_grid{nullptr};
};
