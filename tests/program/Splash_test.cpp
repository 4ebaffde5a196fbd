// The splash window's title as the substitute font draws it: the designed text in the
// designed place, between the logo and the window's bevel.
#include "components/Ctrl3D.h"
#include "forms/Splash.h"
#include "toolkit/Application.h"
#include "toolkit/Image.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Panel.h"
#include "toolkit/ToolkitTestSupport.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(SplashScreen, TitleFitsBetweenTheLogoAndTheBevel)
{
    TApplication app;
    TDialogScript script;
    auto splash = std::make_unique<TSplashScreen>(&app);
    splash->Show();
    toolkittest::Pump();
    const auto picture = [&] { return splash->ClientWidget()->grab().toImage(); };
    const QImage with = picture();
    const String title = splash->Label3D1->Caption();
    splash->Label3D1->SetCaption(String());
    const QImage without = picture();
    splash->Label3D1->SetCaption(title);

    EXPECT_EQ(title, "Questions and Answers");
    const TRect bounds = splash->Label3D1->BoundsRect();
    EXPECT_EQ(bounds, Rect(131, 8, 131 + 364, 8 + 37));
    // Every pixel the title changes lies right of the logo and left of the panel's bevel.
    int left = with.width();
    int right = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0);
    const TRect logo = splash->Image1->BoundsRect();
    const int bevel = splash->Panel1->BevelWidth();
    EXPECT_GE(left, logo.Right);
    EXPECT_LE(right, bounds.Right);
    EXPECT_LT(right, splash->Panel1->Width() - bevel);
    // Still the large title: it takes most of the room it has.
    EXPECT_GT(right - left, (bounds.Right - logo.Right) * 9 / 10);
}
