/*
 * Checks the values behind drawing: which colours are accepted and what they resolve to, and how
 * fonts, brushes and pens react when they are set. The range check is tested directly and again
 * through the setters, which must throw before they change anything. Font tests cover the
 * conversion between size and height, the defaults, and a change event that fires only when a
 * value really differs. Each test builds its own objects and needs no form or window.
 */
#include "toolkit/Exceptions.h"
#include "toolkit/Graphics.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicsColor, RangeCheckAcceptsSystemColoursAndPlainColoursUpToPaletteWhite)
{
    struct Case
    {
        TColor color;
        bool valid;
    };
    // Both ends of each range are tried: clBtnHighlight is the lowest system colour, so one less
    // fails, and 0x02FFFFFF is the last plain value before 0x03000000.
    const Case cases[] = {
        {clBtnHighlight, true}, {clBtnHighlight - 1, false}, {clScrollBar, true}, {clBlack, true},
        {clWhite, true},        {0x01000005, true},          {0x02FFFFFF, true},  {0x03000000, false},
        {INT32_MIN, false},
    };
    for (const Case& c : cases) {
        if (c.valid) {
            EXPECT_NO_THROW(CheckColor(c.color)) << std::hex << c.color;
        } else {
            EXPECT_THROW(CheckColor(c.color), ERangeError) << std::hex << c.color;
        }
    }
    try {
        CheckColor(0x03000000);
    } catch (const ERangeError& e) {
        // Only the wording is checked here; the table above already requires this value to throw.
        EXPECT_EQ(e.Message(), "Range check error");
    }
}

TEST(GraphicsColor, ColourSettersRefuseOutOfRangeAndKeepTheOldValue)
{
    TFont font;
    TBrush brush;
    TPen pen;
    // Red differs from the default, so keeping it shows that the old value survived and wasn't
    // reset.
    font.SetColor(clRed);
    EXPECT_THROW(font.SetColor(-22), ERangeError);
    EXPECT_THROW(brush.SetColor(0x7FFFFFFF), ERangeError);
    EXPECT_THROW(pen.SetColor(-100), ERangeError);
    EXPECT_EQ(font.Color(), clRed);
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(pen.Color(), clBlack);
}

TEST(GraphicsColor, SystemColoursResolveToTheClassicScheme)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowFrame), clBlack);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    // The top byte is dropped and the lower three stay as they are.
    EXPECT_EQ(ColorToRGB(0x02123456), 0x123456);
    EXPECT_EQ(RGB(128, 128, 0), clOlive);
}

TEST(GraphicsFont, SizeAndHeightConvertAtNinetySixDotsPerInch)
{
    struct Case
    {
        int height;
        int size;
    };
    // Size is the negated height times 72/96, rounded to nearest: 11 gives 8.25, so 8, and 13
    // gives 9.75, so 10.
    const Case heights[] = {{-11, 8}, {-13, 10}, {-16, 12}, {-35, 26}, {-32, 24}};
    for (const Case& c : heights) {
        TFont font;
        font.SetHeight(c.height);
        EXPECT_EQ(font.Size(), c.size) << c.height;
    }
    const Case sizes[] = {{-11, 8}, {-13, 10}, {-16, 12}, {-12, 9}};
    for (const Case& c : sizes) {
        TFont font;
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.size;
    }
}

TEST(GraphicsFont, NotifiesOnceForEachRealChange)
{
    TFont font;
    int changes = 0;
    TObject* sender = nullptr;
    font.OnChange = [&](TObject* s) {
        ++changes;
        sender = s;
    };
    font.SetName("Arial");
    font.SetName("Arial");
    font.SetStyle({fsBold, fsItalic});
    font.SetHeight(font.Height());
    // Two of the four calls count: the repeated name and the height set to its own value change
    // nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sender, &font);

    TFont other;
    other.SetName("Courier New");
    other.SetHeight(-20);
    // Name, height and style all differ here, yet the assignment reports them as one change.
    font.Assign(other);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(font.SameAs(other));
    font.Assign(other);
    EXPECT_EQ(changes, 3);
}

TEST(GraphicsFont, NewFontIsTheSystemFontOfThirteenPixels)
{
    TFont font;
    EXPECT_EQ(font.Name(), "System");
    EXPECT_EQ(font.Height(), -13);
    EXPECT_TRUE(font.Style().Empty());
    EXPECT_EQ(font.Color(), clWindowText);
}

TEST(GraphicsBrush, ColouringAClearBrushMakesItSolid)
{
    TBrush brush;
    brush.SetStyle(bsClear);
    // The order matters: setting the colour is what turns the clear style into solid.
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), bsSolid);
}

} // namespace
