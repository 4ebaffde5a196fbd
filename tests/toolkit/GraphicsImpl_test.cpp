// Painting helpers for screens with more than one device pixel to a logical one.
#include "toolkit/GraphicsImpl.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// How many device rows (or columns) of `image` the colour covers at the device column (row).
int Thickness(const QImage& image, int across, bool horizontal, int from, int to)
{
    int count = 0;
    for (int i = from; i < to; ++i) {
        // A horizontal line is measured down one column and a vertical one along one row, so the
        // coordinates swap places.
        const QRgb p = horizontal ? image.pixel(across, i) : image.pixel(i, across);
        // Pure blue has no red while white has it in full, so a blended pixel isn't counted and a
        // blurred line measures too thin.
        count += qRed(p) == 0;
    }
    return count;
}

TEST(GraphicsImpl, HairlinesAreEquallyThickWhereverTheyLie)
{
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        // At fractional ratios the device position of a line depends on where it lies: at 1.25,
        // rows 1, 2 and 3 start at 1.25, 2.5 and 3.75, and row 4 is back on a whole pixel.
        for (int position = 0; position < 12; ++position) {
            for (const bool horizontal : {true, false}) {
                QImage image = DeviceImage(QSize(16, 16), ratio);
                image.fill(Qt::white);
                QPainter painter(&image);
                FillHairline(painter, horizontal ? QRect(0, position, 16, 1) : QRect(position, 0, 1, 16),
                             QColor(0, 0, 255));
                painter.end();
                // Measures halfway along the 16 pixel line, in device pixels: 8 * 1.25 is column
                // 10.
                const int device = static_cast<int>(std::floor(8 * ratio));
                const int thickness = Thickness(image, device, horizontal, 0, horizontal ? image.height() : image.width());
                // The thickness is the ratio rounded down, so 1.75 still gives one pixel. Rounding
                // both edges instead would vary: at 1.25, row 1 (1.25 to 2.5) would get two pixels
                // and row 2 (2.5 to 3.75) one.
                EXPECT_EQ(thickness, static_cast<int>(std::floor(ratio)))
                    << "ratio " << ratio << (horizontal ? " row " : " column ") << position;
            }
        }
    }
}

TEST(GraphicsImpl, PicturesGrowByThePixelArtRuleInTheirOwnColours)
{
    // A staircase: doubling keeps its steps, the pixel-art rule smooths them.
    const char* rows[] = {"#...", "##..", "###.", "####"};
    QImage picture(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.setPixel(x, y, rows[y][x] == '#' ? qRgb(0, 0, 128) : qRgb(255, 0, 255));
        }
    }
    EXPECT_EQ(UpscalePicture(picture, QSize(4, 4)), picture);
    // Plain doubling, each pixel repeated as a 2 by 2 block, kept for comparison with the smoothed
    // result below.
    const QImage doubled = picture.scaled(8, 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const QSize size : {QSize(8, 8), QSize(6, 6), QSize(12, 12)}) {
        const QImage grown = UpscalePicture(picture, size);
        ASSERT_EQ(grown.size(), size);
        QSet<QRgb> colours;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Alpha is forced to opaque because qRgb yields opaque values; only the colour
                // itself should count.
                colours.insert(grown.pixel(x, y) | 0xFF000000u);
            }
        }
        EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 128), qRgb(255, 0, 255)})) << "no blended colours, masks stay masks";
    }
    // Images of different formats compare as unequal, so both are converted first; otherwise the
    // check could pass without any smoothing.
    EXPECT_NE(UpscalePicture(picture, QSize(8, 8)).convertToFormat(QImage::Format_RGB32),
              doubled.convertToFormat(QImage::Format_RGB32));
}

} // namespace
