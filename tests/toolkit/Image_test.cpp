// Images: stretched to their bounds or sized to their picture.
#include "ControlsFixture.h"

#include "toolkit/BitmapResources.h"
#include "toolkit/Image.h"

using namespace testsupport;

namespace {

using ImageTest = ControlsFixture;

} // namespace

TEST_F(ImageTest, StretchesOrSizesItselfToThePicture)
{
    // Two by two pixels in two colours, red and blue on alternate corners, so a flipped or shifted
    // picture would show.
    const char* const xpm[] = {"2 2 2 1", "r c #FF0000", "b c #0000FF", "rb", "br"};
    ASSERT_TRUE(RegisterBitmapResource("TEST_CHECKER", xpm));
    auto* natural = Add<TImage>(form, 10, 10, 50, 50);
    natural->SetAutoSize(true);
    natural->LoadPicture("TEST_CHECKER");
    // The 50 by 50 bounds shrink to the picture while the top left corner stays put.
    EXPECT_EQ(natural->BoundsRect(), Bounds(10, 10, 2, 2));
    auto* stretched = Add<TImage>(form, 100, 10, 40, 40);
    stretched->LoadPicture("TEST_CHECKER");
    stretched->SetStretch(true);
    const QImage image = Grab(*stretched);
    // Stretched to 40 by 40, each picture pixel covers a 20 by 20 block; the points lie well
    // inside three of them.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(35, 5), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(35, 35), QColor(255, 0, 0));
}
