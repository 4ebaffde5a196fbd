// The splash window as the user sees it.
#include "components/Ctrl3D.h"
#include "forms/Splash.h"
#include "toolkit/Gauge.h"
#include "toolkit/Image.h"
#include "toolkit/Screen.h"

#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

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

} // namespace
