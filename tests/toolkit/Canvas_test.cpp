/*
 * Checks what drawing leaves behind by painting into small bitmaps and reading the pixels back.
 * Fill gives a bitmap one known background colour; CountInk and FindInk then look for whatever
 * differs from the colour they are given. Copy modes are tried both on a bitmap's own canvas and
 * on a canvas attached to a painter, while shapes are probed just inside and just outside their
 * edges. The text tests share one bitmap through a fixture and take their expected sizes from the
 * canvas's own measurements, so they do not depend on the exact font installed.
 */
#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A bitmap of the given size filled with one colour.
void Fill(TBitmap& bitmap, int width, int height, TColor color)
{
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush().SetColor(color);
    // The style is set as well as the colour, so the fill does not depend on how the brush was
    // left.
    bitmap.Canvas().Brush().SetStyle(bsSolid);
    bitmap.Canvas().FillRect(Rect(0, 0, width, height));
}

// Pixels of a bitmap that differ from `background`, within a rectangle.
int CountInk(const TBitmap& bitmap, const TRect& r, TColor background)
{
    // Right and Bottom are left out, so Rect(0, 0, w, h) covers a w by h bitmap exactly and never
    // reads past it.
    int ink = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            ink += bitmap.Canvas().Pixel(x, y) != background ? 1 : 0;
        }
    }
    return ink;
}

// The bounds of the pixels found, with right and bottom included, unlike in TRect. The start
// values are turned inside out so that the first pixel found sets all four; with no ink, right and
// bottom stay at -1.
struct InkBox
{
    int left{1 << 30};
    int top{1 << 30};
    int right{-1};
    int bottom{-1};
};

InkBox FindInk(const TBitmap& bitmap, TColor background)
{
    InkBox box;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.Canvas().Pixel(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// In the middle bytes, 0xCC, 0x99 and 0x0F, source, destination and pattern bits meet in all eight
// combinations. A mode that treats even one combination wrongly therefore gives a wrong colour.
TEST(CanvasCopyMode, EveryModeCombinesSourceDestinationAndPatternBitwise)
{
    constexpr TColor s = 0x00F0CC55;
    constexpr TColor d = 0x003C99A5;
    constexpr TColor p = 0x00FF0F33;
    struct Case
    {
        TCopyMode mode;
        TColor expected;
    };
    // The operator ~ also sets the unused top byte, and the mask removes it: ~s is 0xFF0F33AA, the
    // expected colour 0x0F33AA. An unmasked example is s ^ d, which gives 0xCC55F0.
    const Case cases[] = {
        {cmBlackness, 0},
        {cmWhiteness, 0xFFFFFF},
        {cmSrcCopy, s},
        {cmSrcInvert, s ^ d},
        {cmSrcAnd, s & d},
        {cmSrcPaint, s | d},
        {cmSrcErase, s & ~d & 0xFFFFFF},
        {cmNotSrcCopy, ~s & 0xFFFFFF},
        {cmNotSrcErase, ~(s | d) & 0xFFFFFF},
        {cmMergePaint, (~s | d) & 0xFFFFFF},
        {cmMergeCopy, s & p},
        {cmDstInvert, ~d & 0xFFFFFF},
        {cmPatCopy, p},
        {cmPatInvert, p ^ d},
        {cmPatPaint, (p | ~s | d) & 0xFFFFFF},
    };
    TBitmap source;
    Fill(source, 3, 2, s);
    for (const Case& c : cases) {
        TBitmap dest;
        Fill(dest, 5, 4, d);
        // The brush colour is the pattern. It has to be set after Fill, which leaves the brush at
        // d.
        dest.Canvas().Brush().SetColor(p);
        dest.Canvas().SetCopyMode(c.mode);
        dest.Canvas().Draw(1, 1, source);
        EXPECT_EQ(dest.Canvas().Pixel(1, 1), c.expected) << "mode " << c.mode;
        // The 3 by 2 source drawn at (1, 1) covers columns 1 to 3 and rows 1 to 2. This is its
        // last pixel; (0, 0) and (4, 3) lie just outside.
        EXPECT_EQ(dest.Canvas().Pixel(3, 2), c.expected) << "mode " << c.mode;
        EXPECT_EQ(dest.Canvas().Pixel(0, 0), d) << "outside, mode " << c.mode;
        EXPECT_EQ(dest.Canvas().Pixel(4, 3), d) << "outside, mode " << c.mode;
    }
}

// The same modes where a control's paint attaches a painter to its surface.
TEST(CanvasCopyMode, AttachedPainterBlackensCopiesAndInverts)
{
    constexpr TColor s = 0x00F0CC55;
    constexpr TColor d = 0x003C99A5;
    struct Case
    {
        TCopyMode mode;
        TColor expected;
    };
    const Case cases[] = {
        {cmBlackness, 0}, {cmSrcCopy, s}, {cmSrcInvert, s ^ d}, {cmDstInvert, ~d & 0xFFFFFF}};
    TBitmap source;
    Fill(source, 2, 2, s);
    for (const Case& c : cases) {
        QImage surface(4, 4, QImage::Format_ARGB32_Premultiplied);
        // The same colour as d: a TColor keeps red in its lowest byte, while QColor takes red
        // first.
        surface.fill(QColor(0xA5, 0x99, 0x3C));
        {
            // The inner block ends the painter before the surface is read. The canvas only borrows
            // the painter, so it is detached while the painter still exists.
            QPainter painter(&surface);
            TCanvas canvas;
            canvas.Attach(&painter);
            canvas.SetCopyMode(c.mode);
            canvas.Draw(1, 1, source);
            canvas.Detach();
        }
        const QColor got = surface.pixelColor(2, 2);
        EXPECT_EQ(RGB(got.red(), got.green(), got.blue()), c.expected) << "mode " << c.mode;
        // Combining colour bits must not touch the alpha, or an inverted or blackened area would
        // turn see-through on this surface.
        EXPECT_EQ(got.alpha(), 255) << "mode " << c.mode;
        EXPECT_EQ(surface.pixelColor(0, 0), QColor(0xA5, 0x99, 0x3C)) << "mode " << c.mode;
    }
}

TEST(CanvasCopyMode, BlackeningABitmapOntoItselfAndXorTwiceRestores)
{
    TBitmap image;
    Fill(image, 6, 6, clRed);
    TBitmap overlay;
    Fill(overlay, 6, 6, clBlue);
    // Exclusive or undoes itself: red ^ blue gives a mixed colour, and a second ^ blue brings red
    // back.
    image.Canvas().SetCopyMode(cmSrcInvert);
    image.Canvas().Draw(0, 0, overlay);
    EXPECT_EQ(image.Canvas().Pixel(3, 3), clRed ^ clBlue);
    image.Canvas().Draw(0, 0, overlay);
    EXPECT_EQ(image.Canvas().Pixel(3, 3), clRed);

    image.Canvas().SetCopyMode(cmBlackness);
    // Source and destination are the same canvas here. cmBlackness needs nothing from the source,
    // so the overlap cannot matter.
    image.Canvas().CopyRect(Rect(0, 0, 6, 6), image.Canvas(), Rect(0, 0, 6, 6));
    EXPECT_EQ(CountInk(image, Rect(0, 0, 6, 6), clBlack), 0);
}

TEST(CanvasCopyMode, StretchesTheSourceToTheDestination)
{
    TBitmap source;
    Fill(source, 2, 2, clLime);
    TBitmap dest;
    Fill(dest, 8, 8, clBlack);
    dest.Canvas().StretchDraw(Rect(0, 0, 8, 8), source);
    // Lime is passed as the background, so the count is of pixels the stretched picture failed to
    // cover.
    EXPECT_EQ(CountInk(dest, Rect(0, 0, 8, 8), clLime), 0);
}

TEST(CanvasShapes, RectanglesLinesAndFramesKeepToTheExclusiveEdges)
{
    TBitmap bitmap;
    Fill(bitmap, 12, 12, clWhite);
    TCanvas& c = bitmap.Canvas();
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clRed);
    // The right and bottom edges are left out: the rectangle covers 2 to 5 both ways, with the
    // outline on 2 and 5 and the red filling inside.
    c.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(c.Pixel(2, 2), clBlack);
    EXPECT_EQ(c.Pixel(5, 5), clBlack);
    EXPECT_EQ(c.Pixel(6, 6), clWhite);
    EXPECT_EQ(c.Pixel(3, 3), clRed);

    c.MoveTo(0, 10);
    c.LineTo(8, 10);
    EXPECT_EQ(c.Pixel(0, 10), clBlack);
    EXPECT_EQ(c.Pixel(7, 10), clBlack);
    EXPECT_EQ(c.Pixel(8, 10), clWhite) << "a line leaves out its end point";
    EXPECT_EQ(c.PenPos(), Point(8, 10));

    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(8, 0, 10, 2));
    EXPECT_EQ(c.Pixel(9, 1), clBlue);
    EXPECT_EQ(c.Pixel(10, 1), clWhite);
}

TEST(CanvasShapes, Frame3DPaintsLightTopLeftAndDarkBottomRightAndShrinks)
{
    TBitmap bitmap;
    Fill(bitmap, 10, 10, clSilver);
    TRect r = Rect(0, 0, 10, 10);
    // The rectangle is passed by reference and comes back smaller by the frame's width on each
    // side, ready for whatever is drawn inside.
    bitmap.Canvas().Frame3D(r, clWhite, clGray, 2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    struct Case
    {
        int x, y;
        TColor color;
    };
    // Where a light and a dark edge meet, at the top-right and bottom-left, the corner pixel is
    // dark. The second ring repeats this one pixel further in, as (8, 1) shows.
    const Case cases[] = {
        {0, 0, clWhite}, {8, 0, clWhite}, {9, 0, clGray}, {0, 8, clWhite}, {0, 9, clGray},
        {9, 9, clGray},  {1, 1, clWhite}, {8, 8, clGray}, {8, 1, clGray},  {2, 2, clSilver},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bitmap.Canvas().Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

TEST(CanvasShapes, FocusRectangleIsDottedAndVanishesWhenDrawnTwice)
{
    TBitmap bitmap;
    Fill(bitmap, 10, 8, clWhite);
    // On the edge every second pixel is inverted, so white turns black at 1 and 3 and stays white
    // at 2. Inverting again restores it, which lets a caller remove the rectangle without
    // repainting.
    bitmap.Canvas().DrawFocusRect(Rect(1, 1, 9, 7));
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clBlack);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 1), clWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), clBlack);
    EXPECT_EQ(bitmap.Canvas().Pixel(4, 4), clWhite);
    bitmap.Canvas().DrawFocusRect(Rect(1, 1, 9, 7));
    EXPECT_EQ(CountInk(bitmap, Rect(0, 0, 10, 8), clWhite), 0);
}

TEST(CanvasShapes, PieRunsCounterClockwiseFromStartRayToEndRay)
{
    // An odd size gives the pie a middle pixel, (20, 20). The rays then go straight left to (0,
    // 20) and straight up to (20, 0).
    TBitmap bitmap;
    Fill(bitmap, 41, 41, clWhite);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(clRed);
    // The pen takes the fill colour too, so it makes no difference whether a probed pixel belongs
    // to the outline or the inside.
    c.Pen().SetColor(clRed);
    // From the left (9 o'clock) counter-clockwise round the bottom and right up to the top.
    c.Pie(0, 0, 41, 41, 0, 20, 20, 0);
    EXPECT_EQ(c.Pixel(10, 10), clWhite) << "top-left quarter stays open";
    EXPECT_EQ(c.Pixel(10, 30), clRed);
    EXPECT_EQ(c.Pixel(30, 30), clRed);
    EXPECT_EQ(c.Pixel(30, 10), clRed);
}

class CanvasText : public testing::Test
{
protected:
    void SetUp() override
    {
        m_bitmap.SetSize(200, 60);
        Clear();
        TCanvas& c = m_bitmap.Canvas();
        c.Font().SetName("Arial");
        c.Font().SetHeight(-16);
        c.Font().SetColor(clBlack);
    }
    void Clear()
    {
        TCanvas& c = m_bitmap.Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(Rect(0, 0, 200, 60));
        // With the clear style, text leaves the background of its cell alone, so only the glyphs
        // count as ink.
        c.Brush().SetStyle(bsClear);
    }
    QImage Draw(const String& text, unsigned flags)
    {
        Clear();
        TRect r = Rect(0, 0, 200, 60);
        m_bitmap.Canvas().DrawText(text, r, flags);
        // A copy of its own, because the next Draw paints over the same bitmap and the tests
        // compare two drawings.
        return m_bitmap.Image().copy();
    }
    // With dtCalcRect, DrawText shrinks or widens the rectangle to the text, and the width is read
    // from there.
    int CalcWidth(const String& text, unsigned flags)
    {
        TRect r = Rect(0, 0, 200, 60);
        m_bitmap.Canvas().DrawText(text, r, flags | dtCalcRect);
        return r.Width();
    }
    TBitmap m_bitmap;
};

TEST_F(CanvasText, AmpersandUnderlinesTheNextCharacterAndIsNotShown)
{
    const QImage prefixed = Draw("&File", dtLeft);
    const QImage plain = Draw("File", dtLeft | dtNoPrefix);
    // Text starts at the top of the bitmap, so the ascent is also the row just under the letters'
    // base line, where the underline may begin.
    const int ascent = m_bitmap.Canvas().TextMetrics().Ascent;
    const int fWidth = m_bitmap.Canvas().TextWidth("F");
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (prefixed.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                EXPECT_GT(y, ascent - 1) << "only the underline differs, at " << x << "," << y;
                EXPECT_LE(x, fWidth) << "the underline stays under the F";
            }
        }
    }
    // Guards against a comparison that passes because no underline was drawn: more than half the
    // width of the F must differ.
    EXPECT_GT(differing, fWidth / 2);
    EXPECT_EQ(CalcWidth("&File", dtLeft), m_bitmap.Canvas().TextWidth("File"));
    EXPECT_EQ(CalcWidth("&File", dtNoPrefix), m_bitmap.Canvas().TextWidth("&File"));
}

TEST_F(CanvasText, DoubleAmpersandShowsOneAmpersand)
{
    EXPECT_EQ(Draw("A&&B", dtLeft), Draw("A&B", dtLeft | dtNoPrefix));
    EXPECT_EQ(CalcWidth("A&&B", dtLeft), m_bitmap.Canvas().TextWidth("A&B"));
}

TEST_F(CanvasText, TabsExpandToStopsOfEightAverageCharacters)
{
    // A tab moves on to the next stop and does not add a fixed width. The "a" is narrower than one
    // stop, so "b" begins exactly at the first stop, or at the second after two tabs.
    const int stop = 8 * m_bitmap.Canvas().TextMetrics().AveCharWidth;
    EXPECT_EQ(CalcWidth("a\tb", dtExpandTabs), stop + m_bitmap.Canvas().TextWidth("b"));
    EXPECT_EQ(CalcWidth("a\t\tb", dtExpandTabs), 2 * stop + m_bitmap.Canvas().TextWidth("b"));
}

TEST_F(CanvasText, WordBreakWrapsAtBlanksAndSingleLineDoesNot)
{
    const int lineHeight = m_bitmap.Canvas().TextHeight("X");
    const int twoWords = m_bitmap.Canvas().TextWidth("alpha beta");
    // The rectangle is just wide enough for two of the four words, so wrapping gives two lines.
    // DrawText returns the height of the text.
    TRect r = Rect(0, 0, twoWords, 100);
    EXPECT_EQ(m_bitmap.Canvas().DrawText("alpha beta alpha beta", r, dtWordBreak | dtCalcRect),
              2 * lineHeight);
    EXPECT_LE(r.Width(), twoWords);
    // The measuring call changed the rectangle, so it is set afresh before each further call.
    r = Rect(0, 0, twoWords, 100);
    EXPECT_EQ(m_bitmap.Canvas().DrawText("alpha beta alpha beta", r, dtCalcRect), lineHeight);
    r = Rect(0, 0, 200, 100);
    // A "\r\n" pair counts as one break and a lone "\n" as another, giving three lines and not
    // four.
    EXPECT_EQ(m_bitmap.Canvas().DrawText("one\r\ntwo\nthree", r, dtCalcRect), 3 * lineHeight);
    r = Rect(0, 0, 200, 100);
    EXPECT_EQ(m_bitmap.Canvas().DrawText("one\r\ntwo", r, dtSingleLine | dtCalcRect), lineHeight);
}

TEST_F(CanvasText, AlignsHorizontallyAndCentresSingleLinesVertically)
{
    struct Case
    {
        unsigned flags;
        int expectedLeftMin, expectedLeftMax;
    };
    const int width = m_bitmap.Canvas().TextWidth("Hi");
    // The ink need not start exactly at the edge of the text's cell, so each range allows one
    // pixel before it and three after.
    const Case cases[] = {
        {dtLeft, 0, 3},
        {dtRight, 200 - width - 1, 200 - width + 3},
        {dtCenter, (200 - width) / 2 - 1, (200 - width) / 2 + 3},
    };
    for (const Case& c : cases) {
        Draw("Hi", c.flags);
        const InkBox box = FindInk(m_bitmap, clWhite);
        EXPECT_GE(box.left, c.expectedLeftMin) << c.flags;
        EXPECT_LE(box.left, c.expectedLeftMax) << c.flags;
    }
    Draw("Hi", dtSingleLine | dtVCenter);
    const InkBox centred = FindInk(m_bitmap, clWhite);
    EXPECT_GT(centred.top, 60 / 2 - m_bitmap.Canvas().TextHeight("Hi"));
    EXPECT_LT(centred.bottom, 60 / 2 + m_bitmap.Canvas().TextHeight("Hi"));
}

TEST_F(CanvasText, TextRectClipsAndOpaqueTextFillsItsBackground)
{
    TCanvas& c = m_bitmap.Canvas();
    Clear();
    // The text is much wider than 8 pixels, so ink from column 8 on would mean that it was not
    // clipped.
    c.TextRect(Rect(0, 0, 8, 60), 0, 0, "WWWWWWWW");
    EXPECT_GT(CountInk(m_bitmap, Rect(0, 0, 8, 60), clWhite), 0);
    EXPECT_EQ(CountInk(m_bitmap, Rect(8, 0, 200, 60), clWhite), 0);

    Clear();
    // Setting a colour makes the brush solid again after Clear left it at bsClear, so this text
    // does fill its cell.
    c.Brush().SetColor(clYellow);
    c.TextOut(10, 10, "x");
    EXPECT_EQ(c.Pixel(10, 10), clYellow) << "the text cell is filled";
    EXPECT_EQ(c.PenPos(), Point(10 + c.TextWidth("x"), 10));
    c.SetTextBackground(clAqua);
    // Even an empty text paints the whole rectangle; (119, 19) is its last pixel, as the edges at
    // 120 and 20 are left out.
    c.TextRect(Rect(100, 0, 120, 20), 100, 0, "");
    EXPECT_EQ(c.Pixel(119, 19), clAqua);
}

TEST_F(CanvasText, MeasuresWithoutASurface)
{
    TCanvas canvas;
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-16);
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_GT(canvas.TextWidth("Hello"), canvas.TextWidth("Hi"));
    const TTextMetric tm = canvas.TextMetrics();
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    EXPECT_GE(tm.Height, 16);
    // Without a surface, drawing calls must do nothing and do no harm.
    canvas.TextOut(0, 0, "nothing to draw on");
    canvas.Rectangle(0, 0, 5, 5);
}

} // namespace
