// Pictures kept with the windows' descriptions: registered by name, read as the platform reads
// them, refused when broken.
#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/Exceptions.h"

#include <QImage>
#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

// The header asks for two columns, two rows, two colours and one character a pixel. Row "xo" puts
// red at (0, 0) and olive at (1, 0); row "ox" puts olive at the bottom-left, the pixel that gives
// the transparent colour.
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
    // Silver is what the first picture gets as its transparent colour. Here the picture uses
    // #C0C0C0 itself, so taking silver would make real pixels transparent too, and fuchsia is
    // expected instead.
    const char* const silverInside[] = {"3 2 3 1", "  c None", "k c #000000", "s c #C0C0C0", "ks ", " k "};
    // The bottom-left character is "o", a real colour, so olive is the transparent colour and the
    // None pixels take it as well.
    const char* const noneInside[] = {"3 2 3 1", "  c None", "k c #000000", "o c #808000", "k o", "ok "};
    struct Case
    {
        const char* name;
        std::span<const char* const> xpm;
        TColor transparent;
    };
    // The three pictures share a layout: black at (0, 0) and (1, 1), None at (2, 1). One set of
    // checks therefore serves them all.
    const Case cases[] = {
        {"none ground", noneGround, clSilver},
        {"none ground, silver used", silverInside, clFuchsia},
        {"none inside", noneInside, clOlive},
    };
    for (const Case& c : cases) {
        // The same name is registered in each round, so a later registration has to replace the
        // earlier one; otherwise the second round would still find silver.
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
    // The header promises three rows and only one follows.
    const char* const shortRows[] = {"2 3 1 1", "o c #000000", "oo"};
    const char* const badHeader[] = {"two by two", "oo", "oo"};
    EXPECT_FALSE(RegisterBitmapResource("BROKEN", shortRows));
    EXPECT_FALSE(RegisterBitmapResource("BROKEN", badHeader));
    // A refusal must leave no entry behind, or a later load by this name would find a broken
    // picture.
    EXPECT_FALSE(BitmapResourceExists("BROKEN"));

    TBitmap bitmap;
    // A size that is neither empty nor that of another picture here, so the last check can tell a
    // kept picture from a cleared one.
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
        // Qt's reader wants the text of an XPM file, so the lines are wrapped as the C array such
        // a file holds, beginning with the XPM mark.
        QByteArray text("/* XPM */\nstatic const char* const image[] = {\n");
        bool complete = true;
        for (const char* line : c.xpm) {
            // A null line cannot be written as text. It goes in as an empty string, and the flag
            // makes refusal the expected answer without asking Qt.
            complete = complete && line;
            text += QByteArray("\"") + (line ? line : "") + "\",\n";
        }
        text += "};\n";
        QImage expected;
        const bool qtReads = complete && expected.loadFromData(text, "XPM") && !expected.isNull();
        // The two must agree both ways: a picture Qt refuses may not be registered, and one Qt
        // reads may not be refused.
        ASSERT_EQ(RegisterBitmapResource("TEST_FORMS", c.xpm), qtReads) << c.name;
        if (qtReads) {
            // Qt's image can still hold see-through pixels, as in the None case, so it goes
            // through the same opaque conversion before the comparison.
            EXPECT_EQ(FindBitmapResource("TEST_FORMS"), ToOpaqueBitmapImage(expected)) << c.name;
        }
    }
}

} // namespace
