#include "support/TempDir.h"
#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/Exceptions.h"

#include <QImage>
#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

const char* const kTwoByTwo[] = {
    "2 2 2 1", "o c #808000", "x c #FF0000", "xo", "ox",
};

TEST(BitmapResources, LoadsARegisteredPictureByNameWithoutRegardToCase)
{
    ASSERT_TRUE(RegisterBitmapResource("TEST_TWO", kTwoByTwo));
    EXPECT_TRUE(BitmapResourceExists("test_two"));
    TBitmap bitmap;
    bitmap.LoadFromResourceName("Test_Two");
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clRed);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 0), clOlive);
    EXPECT_EQ(bitmap.TransparentColor(), clOlive);
}

TEST(BitmapResources, SeeThroughPixelsTakeTheTransparentColourAndBlackStaysBlack)
{
    // "None" at the bottom-left: a colour the picture does not use becomes the transparent one,
    // the button face first, then the next free colour. "None" elsewhere: the bottom-left colour.
    const char* const noneGround[] = {"3 2 2 1", "  c None", "k c #000000", "k k", " k "};
    const char* const silverInside[] = {"3 2 3 1", "  c None", "k c #000000", "s c #C0C0C0", "ks ", " k "};
    const char* const noneInside[] = {"3 2 3 1", "  c None", "k c #000000", "o c #808000", "k o", "ok "};
    struct Case
    {
        const char* name;
        std::span<const char* const> xpm;
        TColor transparent;
    };
    const Case cases[] = {
        {"none ground", noneGround, clSilver},
        {"none ground, silver used", silverInside, clFuchsia},
        {"none inside", noneInside, clOlive},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RegisterBitmapResource("TEST_NONE", c.xpm)) << c.name;
        TBitmap bitmap;
        bitmap.LoadFromResourceName("TEST_NONE");
        EXPECT_EQ(bitmap.TransparentColor(), c.transparent) << c.name;
        EXPECT_EQ(bitmap.Canvas().Pixel(0, 0), clBlack) << c.name;
        EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clBlack) << c.name;
        EXPECT_EQ(bitmap.Canvas().Pixel(2, 1), c.transparent) << c.name << ": the pixel that was None";
    }
}

TEST(BitmapResources, RefusesBrokenPicturesAndReportsMissingNames)
{
    const char* const shortRows[] = {"2 3 1 1", "o c #000000", "oo"};
    const char* const badHeader[] = {"two by two", "oo", "oo"};
    EXPECT_FALSE(RegisterBitmapResource("BROKEN", shortRows));
    EXPECT_FALSE(RegisterBitmapResource("BROKEN", badHeader));
    EXPECT_FALSE(BitmapResourceExists("BROKEN"));

    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    try {
        bitmap.LoadFromResourceName("DBX_NOWHERE");
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource DBX_NOWHERE not found");
    }
    EXPECT_EQ(bitmap.Width(), 3) << "the picture stays as it was";
}

// Plain pictures (one character a pixel, "#RRGGBB" colours) are read by the toolkit itself;
// whatever the form, a picture is what Qt's XPM parser makes of the same lines, and a picture
// that parser refuses is refused.
TEST(BitmapResources, ReadsEveryPictureAsQtsXpmParserDoes)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> xpm;
    };
    const Case cases[] = {
        {"plain", {"3 2 2 1", "k c #000000", "y c #ffFF00", "kyk", "yky"}},
        {"digit and punctuation keys", {"2 2 3 1", "1 c #123456", "# c #ABCDEF", ". c #FF00FF", "1#", ".."}},
        {"named colour", {"2 1 2 1", "k c black", "w c #FFFFFF", "kw"}},
        {"see-through colour", {"2 1 2 1", "  c None", "w c #FFFFFF", " w"}},
        {"short colour", {"2 1 2 1", "k c #000", "w c #FFFFFF", "kw"}},
        {"two characters a pixel", {"2 1 2 2", "kk c #000000", "ww c #FFFFFF", "kkww"}},
        {"hot spot in the header", {"2 1 2 1 0 0", "k c #000000", "w c #FFFFFF", "kw"}},
        {"row too long", {"2 1 2 1", "k c #000000", "w c #FFFFFF", "kwk"}},
        {"row too short", {"2 1 2 1", "k c #000000", "w c #FFFFFF", "k"}},
        {"unknown key in a row", {"2 1 2 1", "k c #000000", "w c #FFFFFF", "kz"}},
        {"a row missing", {"2 2 2 1", "k c #000000", "w c #FFFFFF", "kw"}},
        {"a line too many", {"2 1 2 1", "k c #000000", "w c #FFFFFF", "kw", "kw"}},
        {"no colours", {"2 1 0 1", "kw"}},
        {"no size", {"0 0 1 1", "k c #000000"}},
        {"a null line", {"2 1 2 1", "k c #000000", nullptr, "kw"}},
    };
    for (const Case& c : cases) {
        QByteArray text("/* XPM */\nstatic const char* const image[] = {\n");
        bool complete = true;
        for (const char* line : c.xpm) {
            complete = complete && line;
            text += QByteArray("\"") + (line ? line : "") + "\",\n";
        }
        text += "};\n";
        QImage expected;
        const bool qtReads = complete && expected.loadFromData(text, "XPM") && !expected.isNull();
        ASSERT_EQ(RegisterBitmapResource("TEST_FORMS", c.xpm), qtReads) << c.name;
        if (qtReads) {
            EXPECT_EQ(FindBitmapResource("TEST_FORMS"), ToOpaqueBitmapImage(expected)) << c.name;
        }
    }
}

TEST(Bitmap, ResizingKeepsTheOverlapAndFillsNewPixelsWhite)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetSize(2, 2);
    bitmap.Canvas().Brush().SetColor(clNavy);
    bitmap.Canvas().FillRect(Rect(0, 0, 2, 2));
    bitmap.SetWidth(4);
    EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clNavy);
    EXPECT_EQ(bitmap.Canvas().Pixel(3, 1), clWhite);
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
    seeThrough.setPixel(0, 0, qRgba(0, 0, 0, 0));
    seeThrough.setPixel(1, 0, qRgb(0, 0, 0));
    const QString png = QString::fromStdString((dir / "see-through.png").string());
    ASSERT_TRUE(seeThrough.save(png));
    TBitmap c;
    c.LoadFromFile(png);
    EXPECT_EQ(c.TransparentColor(), clSilver);
    EXPECT_EQ(c.Canvas().Pixel(1, 0), clBlack);

    const auto garbage = dir.Write("garbage.bmp", std::string("BM\x01\x02 not a picture"));
    EXPECT_THROW(b.LoadFromFile(QString::fromStdString(garbage.string())), EConvertError);
    EXPECT_THROW(b.LoadFromFile(QString::fromStdString((dir / "missing.png").string())), EConvertError);
    EXPECT_EQ(b.Width(), 5);
    EXPECT_FALSE(b.SaveToFile(QString::fromStdString((dir / "no-folder" / "x.bmp").string())));
}

} // namespace
