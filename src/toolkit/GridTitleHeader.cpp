/*
 * Measures and paints column titles, keeping the results of both for reuse. Sizes are kept by
 * title text for one font, and painted titles as images under a key of what their look depends on.
 * Painting first rules out the situations in which a stored image could be wrong, then copies the
 * image or falls back to the base class. The style is part of neither key, so a change of style
 * empties both stores.
 */
#include "toolkit/GridTitleHeader.h"

#include "toolkit/GraphicsImpl.h"
#include "toolkit/GridView.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

QSize GridTitleHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Sizes measured in another font are useless, so the store is emptied when the font changes,
    // and also when it reaches its limit.
    if (!(font() == m_measuredFont) || m_sizes.size() >= kMeasuredTitles) {
        m_sizes.clear();
        m_measuredFont = font();
    }
    auto it = m_sizes.find(title);
    if (it == m_sizes.end()) {
        it = m_sizes.insert(title, QHeaderView::sectionSizeFromContents(logicalIndex));
    }
    return *it;
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // An image is copied pixel for pixel, so a scaled or shifted painter goes to the base. So does
    // a title while any mouse button is down, since it may look pressed even with the mouse
    // outside the header.
    if (rect.isEmpty() || underMouse() || QApplication::mouseButtons() != Qt::NoButton ||
        isSortIndicatorShown() || !painter->transform().isIdentity()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The style draws the first and the last shown title apart from the others.
    const int visual = visualIndex(logicalIndex);
    // Hidden sections at the ends are skipped: if visual section 0 is hidden, section 1 counts as
    // the first shown.
    int firstShown = 0;
    while (firstShown < count() && isSectionHidden(this->logicalIndex(firstShown))) {
        ++firstShown;
    }
    int lastShown = count() - 1;
    while (lastShown >= 0 && isSectionHidden(this->logicalIndex(lastShown))) {
        --lastShown;
    }
    // The key holds the size of the section but not its position, so a title scrolled or pushed
    // sideways still finds its image.
    const TitleKey key{rect.size(),
                       model() ? model()->headerData(logicalIndex, orientation()).toString() : QString(),
                       visual == firstShown,
                       visual == lastShown,
                       isEnabled(),
                       isActiveWindow(),
                       font(),
                       palette().cacheKey(),
                       ratio};
    const QImage* image = PaintedTitle(key, rect, logicalIndex, *painter);
    if (!image) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->drawImage(rect.topLeft(), *image);
}

void GridTitleHeader::changeEvent(QEvent* event)
{
    // Must come before the base handles the event, so that nothing it does can use sizes or images
    // of the old style.
    if (event->type() == QEvent::StyleChange) {
        m_sizes.clear();
        m_titles.Clear();
    }
    QHeaderView::changeEvent(event);
}

const QImage* GridTitleHeader::PaintedTitle(const TitleKey& key, const QRect& rect, int logicalIndex,
                                            const QPainter& like) const
{
    const QImage* kept = m_titles.Find(key);
    if (!kept) {
        // A null image is kept as well. It records that this title is not opaque, so later paints
        // go straight to the base without drawing and testing it again.
        kept = &m_titles.Keep(key, PaintTitle(key, rect, logicalIndex, like));
    }
    return kept->isNull() ? nullptr : kept;
}

QImage GridTitleHeader::PaintTitle(const TitleKey& key, const QRect& rect, int logicalIndex,
                                   const QPainter& like) const
{
    QImage image = DeviceImage(rect.size(), key.ratio);
    image.fill(Qt::transparent);
    {
        // Set up as the header's own painter is, which the section painting relies on.
        QPainter into(&image);
        PaintLike(into, like);
        // The section is painted at its place in the header, so the origin is moved: a section at
        // x 100 lands at x 0 of the image.
        into.translate(-rect.topLeft());
        QHeaderView::paintSection(&into, rect, logicalIndex);
    }
    // Rows and columns here are device pixels, read as 32-bit values. One pixel that is not fully
    // opaque drops the whole image, and the null image then ends the loop.
    for (int y = 0; y < image.height() && !image.isNull(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; })) {
            image = QImage();
        }
    }
    return image;
}

bool GridTitleHeader::viewportEvent(QEvent* event)
{
    return ActivationLeavesLookAlone(*this, event) ? QAbstractScrollArea::viewportEvent(event)
                                                   : QHeaderView::viewportEvent(event);
}
