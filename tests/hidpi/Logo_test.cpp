// The logo on a screen of ratio 2: the windows show it drawn for that screen from its own
// description, not the 136-pixel picture enlarged.
#include "support/Input.h"

#include "forms/Logo.h"
#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/Image.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

const bool kRatioTwo = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

QImage Logo(qreal ratio)
{
    TBitmap logo;
    logo.LoadFromResourceName(LogoResource());
    return PictureAtRatio(logo.Image(), QRect(0, 0, kLogoSize, kLogoSize), ratio);
}

TEST(LogoAtRatioTwo, WindowsShowItDrawnForTheScreen)
{
    ASSERT_TRUE(kRatioTwo);
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, kLogoSize, kLogoSize);
    image->LoadPicture(LogoResource());
    form.Show();
    testsupport::Pump();
    ASSERT_EQ(image->Widget()->devicePixelRatioF(), 2.0);
    const QImage shown = image->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = Logo(2.0).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(2 * kLogoSize, 2 * kLogoSize));
    EXPECT_EQ(shown, drawn);
}

// Curves and the dither are finer than a logical pixel at both ratios, which no enlargement
// of the 136-pixel picture gives.
TEST(LogoAtRatioTwo, IsDrawnAtFullResolutionAtTwoAndOneAndAHalf)
{
    const QImage single = Logo(1.0);
    ASSERT_EQ(single.size(), QSize(kLogoSize, kLogoSize));
    for (const qreal ratio : {2.0, 1.5}) {
        const QImage drawn = Logo(ratio).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), DevicePixels(single.size(), ratio)) << ratio;
        const QImage enlarged = UpscalePicture(single, drawn.size()).convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                differing += drawn.pixel(x, y) != enlarged.pixel(x, y);
            }
        }
        EXPECT_GT(differing, drawn.width() * drawn.height() / 20) << ratio;
    }
    // Drawing it for a screen leaves the picture itself as it was.
    EXPECT_EQ(Logo(1.0), single);
}

} // namespace
