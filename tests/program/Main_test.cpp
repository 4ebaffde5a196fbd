// The main window as a user sees it: the status bar's clock in the font it was designed with.
#include "MainWindowFixture.h"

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
