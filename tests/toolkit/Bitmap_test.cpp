// Pictures with a canvas: sized, copied, saved and read as files.
#include "support/TempDir.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Exceptions.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(Bitmap, ResizingKeepsTheOverlapAndFillsNewPixelsWhite)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetSize(2, 2);
    // Navy fills the whole 2 by 2 picture. After widening to 4, (1, 1) lies in the kept part and
    // (3, 1) in a new column.
    bitmap.Canvas().Brush().SetColor(clNavy);
    bitmap.Canvas().FillRect(Rect(0, 0, 2, 2));
    bitmap.SetWidth(4);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clNavy);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), clWhite);
    // One side of zero is enough to make the picture empty, although the width is still 4.
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty());
    bitmap.Canvas().FillRect(Rect(0, 0, 2, 2)); // nothing to draw on, no harm
}

TEST(Bitmap, AssignCopiesThePictureNotTheCanvas)
{
    TBitmap a;
    a.SetSize(3, 1);
    a.Canvas().SetPixel(2, 0, clGreen);
    TBitmap b;
    b.Assign(a);
    // Painting the source after the copy shows that the two share no pixels: the copy must stay
    // green.
    a.Canvas().SetPixel(2, 0, clRed);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Canvas().Pixel(2, 0), clGreen);
}

TEST(Bitmap, FilesRoundTripAndUnreadableFilesFailClearly)
{
    testsupport::TempDir dir;
    TBitmap a;
    a.SetSize(5, 4);
    a.Canvas().SetPixel(4, 3, clPurple);
    const QString file = QString::fromStdString((dir / "picture.bmp").string());
    ASSERT_TRUE(a.SaveToFile(file));
    TBitmap b;
    b.LoadFromFile(file);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Canvas().Pixel(4, 3), clPurple);

    // A see-through pixel of a file becomes the transparent colour, not black.
    QImage seeThrough(2, 1, QImage::Format_ARGB32);
    // Both pixels have black as their colour and differ only in alpha, so a reader that dropped
    // the alpha would make them equal.
    seeThrough.setPixel(0, 0, qRgba(0, 0, 0, 0));
    seeThrough.setPixel(1, 0, qRgb(0, 0, 0));
    const QString png = QString::fromStdString((dir / "see-through.png").string());
    ASSERT_TRUE(seeThrough.save(png));
    TBitmap c;
    c.LoadFromFile(png);
    EXPECT_EQ(c.TransparentColor(), clSilver);
    EXPECT_EQ(c.Canvas().Pixel(1, 0), clBlack);

    // The text starts with BM, the mark of a BMP file, so the failure comes from what follows it.
    const auto garbage = dir.Write("garbage.bmp", std::string("BM\x01\x02 not a picture"));
    EXPECT_THROW(b.LoadFromFile(QString::fromStdString(garbage.string())), EConvertError);
    EXPECT_THROW(b.LoadFromFile(QString::fromStdString((dir / "missing.png").string())), EConvertError);
    // Both failed loads must leave the earlier picture in place. Saving, unlike loading, reports
    // failure by its return value.
    EXPECT_EQ(b.Width(), 5);
    EXPECT_FALSE(b.SaveToFile(QString::fromStdString((dir / "no-folder" / "x.bmp").string())));
}

} // namespace
