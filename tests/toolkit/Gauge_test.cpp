// Gauges: progress kept in range, the bar filling its share, and the percentage inverted over the
// bar cleanly, each pixel all text or none.
#include "ControlsFixture.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Gauge.h"

namespace {

// Gives the gauge tests one shared setup. Only the progress is set, so the bar is half full
// because a new gauge runs from 0 to 100; the caption then reads "50%" and the bar's edge passes
// through the middle of it.
struct GaugeTest : ControlsFixture
{
    // Blue on white, half full.
    TGauge* HalfBlueGauge(int left, int top, int width)
    {
        auto* gauge = Add<TGauge>(form, left, top, width, 20);
        gauge->SetForeColor(clBlue);
        gauge->SetBackColor(clWhite);
        gauge->SetProgress(50);
        return gauge;
    }
};

} // namespace

TEST_F(GaugeTest, TextIsInvertedWithoutHalfToneEdges)
{
    TGauge* gauge = HalfBlueGauge(10, 10, 255);
    const QImage image = Grab(*gauge);
    // The four colours a pixel may have: the bar, the background, text over the bar (blue inverted
    // is yellow) and text over the background. A smoothed glyph edge would give a fifth.
    const QColor allowed[] = {Rgb(clBlue), Rgb(clWhite), Rgb(clYellow), Rgb(clBlack)};
    int halfTones = 0;
    // Two pixels are left out on each side so that the border isn't judged along with the text.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor p = image.pixelColor(x, y);
            // The comparison is true when the search runs off the end of the list, so each pixel
            // of any other colour adds one.
            halfTones += std::find(std::begin(allowed), std::end(allowed), p) == std::end(allowed);
        }
    }
    EXPECT_EQ(halfTones, 0);
}

TEST_F(GaugeTest, HoldsProgressInRangeAndRefusesACrossedRange)
{
    auto* gauge = Add<TGauge>(form, 0, 0, 102, 20);
    struct Case
    {
        int min;
        int max;
        int progress;
        int held;
        int percent;
    };
    // The percentage counts from the minimum and drops its fraction: 15 in 10..20 is 5 of 10, so
    // 50, and 2 of 3 is 66.67, so 66.
    const Case cases[] = {{0, 100, 50, 50, 50},
                          {0, 100, 150, 100, 100},
                          {0, 100, -5, 0, 0},
                          {10, 20, 15, 15, 50},
                          {0, 3, 2, 2, 66}};
    for (const Case& c : cases) {
        // The minimum goes back to 0 first because a crossed range throws: after the 10..20 case,
        // a maximum of 3 would lie below the old minimum of 10.
        gauge->SetMinValue(0);
        gauge->SetMaxValue(c.max);
        gauge->SetMinValue(c.min);
        gauge->SetProgress(c.progress);
        EXPECT_EQ(gauge->Progress(), c.held);
        EXPECT_EQ(gauge->PercentDone(), c.percent);
    }
    gauge->SetMinValue(0);
    gauge->SetMaxValue(100);
    try {
        gauge->SetMinValue(100);
        FAIL() << "a minimum at the maximum is refused";
    } catch (const EInvalidOperation& e) {
        // The message names the highest minimum still allowed, one below the maximum of 100.
        EXPECT_TRUE(e.Message().contains("99")) << e.Message().toStdString();
    }
    EXPECT_THROW(gauge->SetMaxValue(-1), EInvalidOperation);
    EXPECT_THROW(gauge->SetForeColor(0x03000000), ERangeError);
    EXPECT_EQ(gauge->MinValue(), 0);
}

TEST_F(GaugeTest, BarFillsItsShareAndInvertsTheText)
{
    // A width of 102 leaves 100 columns inside the border, so half is columns 1 to 50: column 49
    // is still bar and column 52 is background.
    auto* gauge = HalfBlueGauge(0, 0, 102);
    const QImage image = Grab(*gauge);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0)) << "the single border";
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(49, 3), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(52, 3), QColor(255, 255, 255));
    // The "50%" text: pixels over the bar turn yellow (inverse blue), over the rest black.
    bool yellow = false;
    bool black = false;
    for (int x = 30; x < 72; ++x) {
        for (int y = 4; y < 16; ++y) {
            const QColor p = image.pixelColor(x, y);
            yellow |= p == QColor(255, 255, 0);
            black |= x > 51 && p == QColor(0, 0, 0);
        }
    }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(black);
}
