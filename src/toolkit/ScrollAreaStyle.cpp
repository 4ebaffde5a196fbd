#include "toolkit/ScrollAreaStyle.h"

#include "toolkit/GraphicsImpl.h"
#include "toolkit/RecentImages.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Below the raster engine's threshold for splitting a call across threads (96 spans): a stroke
// down a band yields a span a row, a stroke along a band about two spans a pixel (measured).
constexpr int kVerticalBand = 90;
constexpr int kHorizontalBand = 45;

// The groove covers the whole bar; the other parts only their own rectangles, give or take the
// pixel or two of a border.
constexpr QStyle::SubControl kOwnRectParts[] = {QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarSubLine,
                                                QStyle::SC_ScrollBarAddLine};
constexpr int kPartMargin = 2;

// Bars on screen at once, give or take; each keeps its groove.
constexpr std::size_t kKeptGrooves = 8;

// What the groove's pixels depend on. The thumb's place and size are not among them, so a bar
// that scrolls or changes its range paints only the bands its thumb and arrows reach.
struct GrooveKey
{
    QSize size;
    Qt::Orientation orientation;
    QStyle::State state;
    QStyle::SubControls active;
    qint64 palette;
    Qt::LayoutDirection direction;
    qreal ratio;
    const QWidget* widget;

    bool operator==(const GrooveKey&) const = default;
};

// What a frame's look depends on, apart from its size.
struct FrameKey
{
    QStyle::State state;
    QFrame::Shape shape;
    int lineWidth;
    int midLineWidth;
    QStyleOptionFrame::FrameFeatures features;
    qint64 palette;
    const QWidget* widget;

    bool operator==(const FrameKey&) const = default;
};

// Big enough to show a frame's corners and edges apart, small enough to look at every pixel.
constexpr int kProbeSize = 12;
constexpr std::size_t kKeptFrames = 16;

class ScrollAreaStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        const bool horizontal = bar && bar->orientation == Qt::Horizontal;
        const int length = bar ? (horizontal ? bar->rect.width() : bar->rect.height()) : 0;
        const int bandLength = horizontal ? kHorizontalBand : kVerticalBand;
        if (control != CC_ScrollBar || !bar || length <= bandLength || !(bar->subControls & SC_ScrollBarGroove)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // A clip on the painter does not do: the style sets clips of its own, and then draws some
        // strokes into every band. A band of its own bounds every call instead.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage& groove = Groove(*bar, widget, horizontal, length, bandLength, ratio);
        for (int from = 0; from < length; from += bandLength) {
            const QRect band = Band(*bar, horizontal, from, std::min(bandLength, length - from));
            const QPoint offset = band.topLeft() - bar->rect.topLeft();
            const QRect inGroove(QPoint(qRound(offset.x() * ratio), qRound(offset.y() * ratio)),
                                 DevicePixels(band.size(), ratio));
            QStyleOptionSlider parts = *bar;
            parts.subControls = {};
            for (SubControl part : kOwnRectParts) {
                if ((bar->subControls & part) &&
                    subControlRect(control, bar, part, widget)
                        .adjusted(-kPartMargin, -kPartMargin, kPartMargin, kPartMargin)
                        .intersects(band)) {
                    parts.subControls |= part;
                }
            }
            if (!parts.subControls) {
                painter->drawImage(QRectF(band), groove, QRectF(inGroove));
                continue;
            }
            QImage& image = BandImage(band.size(), ratio);
            {
                QPainter bandPainter(&image);
                bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
                bandPainter.drawImage(QPoint(0, 0), groove, inGroove);
                bandPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                PaintLike(bandPainter, *painter);
                bandPainter.translate(-band.topLeft());
                QProxyStyle::drawComplexControl(CC_ScrollBar, &parts, &bandPainter, widget);
            }
            painter->drawImage(band.topLeft(), image);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // A frame round a whole grid or memo: the style strokes its outline, which costs a span
        // per pixel of its length. Where the style's frame is a plain one-pixel outline of one
        // colour, four one-pixel fills give the same pixels.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        if (element == CE_ShapedFrame && frame && ratio == 1.0 && painter->transform().isIdentity()) {
            if (const std::optional<QColor> outline = PlainOutline(*frame, widget)) {
                const QRect r = frame->rect;
                painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), *outline);
                painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), *outline);
                painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), *outline);
                painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), *outline);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // The colour of the style's frame for these options if it is a one-pixel outline of one
    // opaque colour with nothing inside, found by painting it small; learnt once per look.
    std::optional<QColor> PlainOutline(const QStyleOptionFrame& frame, const QWidget* widget) const
    {
        if (frame.rect.width() < kProbeSize || frame.rect.height() < kProbeSize) {
            return std::nullopt;
        }
        const FrameKey key{frame.state,      frame.frameShape, frame.lineWidth, frame.midLineWidth,
                           frame.features,   frame.palette.cacheKey(), widget};
        for (const auto& [known, outline] : m_frames) {
            if (known == key) {
                return outline;
            }
        }
        QStyleOptionFrame small = frame;
        small.rect = QRect(0, 0, kProbeSize, kProbeSize);
        QImage probe(kProbeSize, kProbeSize, QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        {
            QPainter probePainter(&probe);
            QProxyStyle::drawControl(CE_ShapedFrame, &small, &probePainter, widget);
        }
        std::optional<QColor> outline;
        const QRgb edge = probe.pixel(0, 0);
        bool plain = qAlpha(edge) == 255;
        for (int y = 0; y < kProbeSize && plain; ++y) {
            for (int x = 0; x < kProbeSize && plain; ++x) {
                const bool onEdge = x == 0 || y == 0 || x == kProbeSize - 1 || y == kProbeSize - 1;
                plain = probe.pixel(x, y) == (onEdge ? edge : QRgb(0));
            }
        }
        if (plain) {
            outline = QColor::fromRgba(edge);
        }
        if (m_frames.size() >= kKeptFrames) {
            m_frames.erase(m_frames.begin());
        }
        m_frames.emplace_back(key, outline);
        return outline;
    }

    static QRect Band(const QStyleOptionSlider& bar, bool horizontal, int from, int size)
    {
        return horizontal ? QRect(bar.rect.left() + from, bar.rect.top(), size, bar.rect.height())
                          : QRect(bar.rect.left(), bar.rect.top() + from, bar.rect.width(), size);
    }

    // The groove alone, painted band by band into an image of the whole bar.
    const QImage& Groove(const QStyleOptionSlider& bar, const QWidget* widget, bool horizontal, int length,
                         int bandLength, qreal ratio) const
    {
        const GrooveKey key{bar.rect.size(), bar.orientation, bar.state,     bar.activeSubControls,
                            bar.palette.cacheKey(), bar.direction, ratio, widget};
        if (const QImage* kept = m_grooves.Find(key)) {
            return *kept;
        }
        QImage groove = DeviceImage(bar.rect.size(), ratio);
        groove.fill(Qt::transparent);
        QStyleOptionSlider grooveOnly = bar;
        grooveOnly.subControls = SC_ScrollBarGroove;
        QPainter into(&groove);
        into.setCompositionMode(QPainter::CompositionMode_Source);
        for (int from = 0; from < length; from += bandLength) {
            const QRect band = Band(bar, horizontal, from, std::min(bandLength, length - from));
            QImage& image = BandImage(band.size(), ratio);
            image.fill(Qt::transparent);
            {
                QPainter bandPainter(&image);
                bandPainter.translate(-band.topLeft());
                QProxyStyle::drawComplexControl(CC_ScrollBar, &grooveOnly, &bandPainter, widget);
            }
            into.drawImage(band.topLeft() - bar.rect.topLeft(), image);
        }
        into.end();
        return m_grooves.Keep(key, std::move(groove));
    }

    // Kept from band to band and bar to bar: an image keeps its paint engine, and setting one up
    // costs more than painting a band.
    QImage& BandImage(const QSize& size, qreal ratio) const
    {
        if (m_band.size() != DevicePixels(size, ratio) || m_band.devicePixelRatio() != ratio) {
            m_band = DeviceImage(size, ratio);
        }
        return m_band;
    }

    mutable QImage m_band;
    mutable RecentImages<GrooveKey> m_grooves{kKeptGrooves};
    mutable std::vector<std::pair<FrameKey, std::optional<QColor>>> m_frames;
};

QStyle* SharedStyle()
{
    // One style for every bar, gone with the application; a bar whose style is gone falls back
    // to the application's.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollAreaStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void PaintInShortBands(QScrollBar* bar)
{
    bar->setStyle(SharedStyle());
}

void PaintScrollArea(QAbstractScrollArea* area)
{
    area->setStyle(SharedStyle());
    PaintInShortBands(area->verticalScrollBar());
    PaintInShortBands(area->horizontalScrollBar());
}
