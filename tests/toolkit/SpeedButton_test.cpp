// Speed buttons: clicks on release, exclusive groups and their glyphs.
#include "ControlsFixture.h"

#include "toolkit/BitmapResources.h"
#include "toolkit/Exceptions.h"
#include "toolkit/SpeedButton.h"

using namespace testsupport;

namespace {

using SpeedButtonTest = ControlsFixture;

} // namespace

// Drives speed buttons with mouse events to check when they click and which stay down, then reads
// pixels to check how their glyphs are drawn. State() follows the press while the mouse is held,
// whereas Down() tells whether a button in a group stays pressed after release.
TEST_F(SpeedButtonTest, ClicksOnReleaseInsideAndGroupsStayExclusive)
{
    auto* plain = Add<TSpeedButton>(form, 10, 10, 25, 25);
    int clicks = 0;
    plain->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(*plain, 5, 5);
    EXPECT_EQ(clicks, 1);
    SendMouse(plain->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(plain->State(), bsDown);
    // The button is 25 pixels wide, so x = 60 is outside it while the press is still held.
    SendMouse(plain->Widget(), QEvent::MouseMove, QPoint(60, 5));
    EXPECT_EQ(plain->State(), bsUp) << "dragged off, the button pops up";
    SendMouse(plain->Widget(), QEvent::MouseButtonRelease, QPoint(60, 5));
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    EXPECT_FALSE(plain->Down()) << "an ungrouped button never stays down";

    auto* first = Add<TSpeedButton>(form, 40, 10, 25, 25);
    auto* second = Add<TSpeedButton>(form, 65, 10, 25, 25);
    for (TSpeedButton* b : {first, second}) {
        // Sharing a group index makes the two exclusive: pressing one releases the other.
        b->SetGroupIndex(1);
    }
    ClickAt(*first, 5, 5);
    EXPECT_TRUE(first->Down());
    ClickAt(*first, 5, 5);
    EXPECT_TRUE(first->Down()) << "without AllowAllUp the last one down stays down";
    ClickAt(*second, 5, 5);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), bsUp);
    // With this set, a click on the button that is down releases it and leaves the group with none
    // down.
    second->SetAllowAllUp(true);
    ClickAt(*second, 5, 5);
    EXPECT_FALSE(second->Down());
}

// The picture is registered in upper case and loaded in lower case, so the name lookup must ignore
// case.
TEST_F(SpeedButtonTest, GlyphLeavesItsBackgroundTransparent)
{
    // 2 x 2 images: a red dot on olive (normal), a grey dot on olive (disabled).
    const char* const xpm[] = {"8 4 3 1",  ". c #808000", "r c #FF0000", "g c #808080",
                               "........", ".rr..gg.",    ".rr..gg.",    "........"};
    ASSERT_TRUE(RegisterBitmapResource("TEST_DOT", xpm));
    auto* button = Add<TSpeedButton>(form, 10, 10, 24, 24);
    button->LoadGlyph("test_dot");
    // Splits the 8-pixel-wide picture into two images of 4, the first for the enabled button and
    // the second for the disabled one. Without it the whole strip would count as one image.
    button->SetNumGlyphs(2);
    // The 4 x 4 image is centred: its top-left at (10, 10).
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(*button, 10, 10), Rgb(clBtnFace)) << "olive is the transparent colour";
    button->SetEnabled(false);
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(128, 128, 128)) << "the disabled image";
    EXPECT_THROW(button->LoadGlyph("NO_SUCH_PICTURE"), EResNotFound);
}

// A None ground has no colour of its own, so the black pixels must not be taken for the
// transparent ones. The 4 x 4 image covers 10 to 13, and the checks take in two opposite corners.
TEST_F(SpeedButtonTest, GlyphWithANoneGroundShowsTheFaceAroundItsBlackPixels)
{
    const char* const xpm[] = {"4 4 2 1", "  c None", "k c #000000", "    ", " kk ", " kk ", "    "};
    ASSERT_TRUE(RegisterBitmapResource("TEST_BLACK_DOT", xpm));
    auto* button = Add<TSpeedButton>(form, 10, 10, 24, 24);
    button->LoadGlyph("test_black_dot");
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(*button, 10, 10), Rgb(clBtnFace));
    EXPECT_EQ(PixelOf(*button, 13, 13), Rgb(clBtnFace));
}
