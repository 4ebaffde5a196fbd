#include "toolkit/ScrollAreaStyle.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct BarCase
{
    const char* name;
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int pageStep;
    int value;
    bool enabled;
};

QImage Painted(QScrollBar& bar, const BarCase& c)
{
    bar.setOrientation(c.orientation);
    bar.resize(c.size);
    bar.setRange(0, c.maximum);
    bar.setPageStep(c.pageStep);
    bar.setValue(c.value);
    bar.setEnabled(c.enabled);
    return bar.grab().toImage();
}

struct Difference
{
    int pixels{0};
    int largest{0}; // in any channel, 0 to 255
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            const int most = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                       std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
            if (most > 0) {
                ++d.pixels;
                d.largest = std::max(d.largest, most);
            }
        }
    }
    return d;
}

} // namespace

// Painting in bands is only worth it if nobody can see it. One bar of each kind goes through all
// cases, so later cases also paint from the groove kept by earlier ones.
TEST(ScrollAreaStyle, BandedBarsShowWhatTheStylePaints)
{
    const BarCase cases[] = {
        {"tall, short thumb at the top", Qt::Vertical, {16, 420}, 1000000, 30, 0, true},
        {"tall, short thumb in the middle", Qt::Vertical, {16, 420}, 1000, 30, 517, true},
        {"tall, short thumb at the end", Qt::Vertical, {16, 420}, 1000, 30, 1000, true},
        {"tall, thumb longer than a band", Qt::Vertical, {16, 420}, 10, 40, 3, true},
        {"tall and disabled", Qt::Vertical, {16, 420}, 100, 30, 50, false},
        {"tall, enabled again and taller", Qt::Vertical, {16, 500}, 100, 30, 50, true},
        {"short enough for one band", Qt::Vertical, {16, 80}, 100, 10, 20, true},
        {"wide, short thumb", Qt::Horizontal, {640, 16}, 2000, 100, 777, true},
        {"wide, long thumb", Qt::Horizontal, {640, 16}, 300, 500, 150, true},
        {"wide and disabled", Qt::Horizontal, {640, 16}, 300, 50, 150, false},
        {"exactly two bands long", Qt::Horizontal, {90, 16}, 100, 10, 90, true},
    };
    QScrollBar plain;
    QScrollBar banded;
    PaintInShortBands(&banded);
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = Painted(plain, c);
        const QImage actual = Painted(banded, c);
        ASSERT_EQ(expected.size(), actual.size());
        const Difference d = Compare(expected, actual);
        if (c.orientation == Qt::Vertical) {
            EXPECT_EQ(d.pixels, 0);
        } else {
            // Along a band, a stroke cut at the band's end comes out a shade different where it
            // meets another at a corner: a pixel or two at the arrows' and the thumb's corners.
            EXPECT_LE(d.pixels, 4);
            EXPECT_LE(d.largest, 24);
        }
    }
}

// A frame drawn as fills must be the style's frame; a frame that is not a plain outline is left
// to the style.
TEST(ScrollAreaStyle, FramesShowWhatTheStylePaints)
{
    struct FrameCase
    {
        const char* name;
        QFrame::Shape shape;
        QFrame::Shadow shadow;
        QSize size;
        bool enabled;
    };
    const FrameCase cases[] = {
        {"styled panel", QFrame::StyledPanel, QFrame::Sunken, {640, 340}, true},
        {"styled panel, disabled", QFrame::StyledPanel, QFrame::Sunken, {300, 200}, false},
        {"styled panel, small", QFrame::StyledPanel, QFrame::Sunken, {14, 14}, true},
        {"sunken panel", QFrame::Panel, QFrame::Sunken, {300, 200}, true},
        {"box", QFrame::Box, QFrame::Plain, {300, 200}, true},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea plain;
        QScrollArea styled;
        PaintScrollArea(&styled);
        for (QScrollArea* area : {&plain, &styled}) {
            area->setFrameShape(c.shape);
            area->setFrameShadow(c.shadow);
            area->resize(c.size);
            area->setEnabled(c.enabled);
        }
        const QImage expected = plain.grab().toImage();
        const QImage actual = styled.grab().toImage();
        ASSERT_EQ(expected.size(), actual.size());
        EXPECT_EQ(Compare(expected, actual).pixels, 0);
    }
}
