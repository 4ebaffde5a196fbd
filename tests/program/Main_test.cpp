// The main window as a user sees it: the status bar's clock in the font it was designed with.
#include "MainWindowFixture.h"

#include "components/DBPos.h"
#include "components/PanClock.h"
#include "toolkit/Canvas.h"

#include <gtest/gtest.h>

using programtest::MainWindowTest;

TEST_F(MainWindowTest, ClockShowsTheDataControlsFontWithTheWholeTwelveHourTime)
{
    TPanelClock* clock = m_form->PanelClock1;
    EXPECT_EQ(clock->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(clock->Font().Height(), -11);
    EXPECT_TRUE(clock->Font().Style().Empty());
    EXPECT_EQ(clock->AlertFont().Name(), "System");
    EXPECT_EQ(clock->AlertFont().Height(), -13);

    String time;
    clock->Sources().TimeText = [&time] { return time; };
    clock->Sources().LockKeyOn = [](TLockKey) { return false; };
    for (const char* shown : {"10:58:08 PM", "12:00:00 AM", "23:59:59"}) {
        SCOPED_TRACE(shown);
        time = shown;
        clock->SetPanelMode(pmClock);
        clock->Repaint();
        toolkittest::Pump();
        // The time's dark pixels span all of its text: none of it is clipped by the frame.
        TCanvas& canvas = clock->Canvas();
        int left = clock->Width();
        int right = -1;
        for (int y = 2; y < clock->Height() - 2; ++y) {
            for (int x = 0; x < clock->Width(); ++x) {
                const TColor p = canvas.Pixel(x, y);
                if (GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
            }
        }
        canvas.SetFont(clock->Font());
        EXPECT_GE(right - left, canvas.TextWidth(time) - 2);
    }
}

TEST_F(MainWindowTest, PositionGaugeInvertsItsTextCleanlyOverTheButtonFace)
{
    TDBPos* gauge = m_form->DBPos1;
    gauge->SetMaxValue(1000000);
    gauge->SetProgress(1);
    gauge->Repaint();
    toolkittest::Pump();
    // Every pixel is the button face or its exact inverse: no half-inverted glyph edges that
    // would leave the digits hollow and speckled.
    const TColor face = ColorToRGB(clBtnFace);
    const TColor inverse = face ^ 0xFFFFFF;
    int inverted = 0;
    for (int y = 0; y < gauge->Height(); ++y) {
        for (int x = 0; x < gauge->Width(); ++x) {
            const TColor p = gauge->Canvas().Pixel(x, y);
            EXPECT_TRUE(p == face || p == inverse) << x << "," << y;
            inverted += p == inverse;
        }
    }
    EXPECT_GT(inverted, 40) << "the text 1/1000000";
}
