// The splash window as the user sees it.
#include "components/Ctrl3D.h"
#include "forms/Splash.h"
#include "toolkit/Gauge.h"
#include "toolkit/Image.h"
#include "toolkit/Panel.h"
#include "toolkit/Screen.h"

#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

using WindowsTest = testsupport::ApplicationTest;

TEST_F(WindowsTest, SplashIsCentredWithItsGaugeAtZero)
{
    TSplashScreen splash(&app);
    splash.Show();
    testsupport::Pump();
    EXPECT_EQ(splash.ClientWidth(), 501);
    EXPECT_EQ(splash.ClientHeight(), 132);
    EXPECT_EQ(splash.Left(), (Screen->Width() - splash.Width()) / 2);
    EXPECT_EQ(splash.Top(), (Screen->Height() - splash.Height()) / 2);
    EXPECT_EQ(splash.FormStyle(), fsStayOnTop);
    EXPECT_EQ(splash.Gauge1->Progress(), 0);
    EXPECT_EQ(splash.Gauge1->MinValue(), 0);
    EXPECT_EQ(splash.Gauge1->MaxValue(), 100);
    EXPECT_EQ(splash.Label3D1->TextStyle(), tsRaised);
    EXPECT_EQ(splash.Label3D1->Caption(), "Questions and Answers");
    // The logo is our picture, not an empty one, and no other window became the main one.
    EXPECT_EQ(splash.Image1->Picture().Width(), 136);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(WindowsTest, SplashTitleFitsBetweenTheLogoAndTheBevel)
{
    auto splash = std::make_unique<TSplashScreen>(&app);
    splash->Show();
    testsupport::Pump();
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

// Start-up paints the whole splash once, then at each later step only its gauge, the one thing
// on it that changes: what the screen holds after each step is the whole window as it paints.
TEST_F(WindowsTest, EachGaugeStepLeavesTheWholeSplashOnTheScreenAsItPaints)
{
    TSplashScreen splash(&app);
    splash.Show();
    testsupport::Pump();
    splash.Gauge1->SetProgress(25);
    splash.Repaint();
    QWidget* window = splash.Widget();
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    const auto painted = [&] { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage previous = onScreen();
    for (const int percent : {50, 75, 100}) {
        SCOPED_TRACE(percent);
        splash.Gauge1->SetProgress(percent);
        splash.Gauge1->Repaint();
        const QImage shown = onScreen();
        ASSERT_EQ(shown.size(), painted().size());
        EXPECT_TRUE(shown == painted());
        EXPECT_FALSE(shown == previous);
        previous = shown;
    }
}

} // namespace
