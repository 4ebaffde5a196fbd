// The gauge's percentage is inverted over the bar cleanly: each pixel is all text or none.
#include "ControlsFixture.h"

#include "toolkit/Gauge.h"

TEST_F(ControlsFixture, GaugeTextIsInvertedWithoutHalfToneEdges)
{
    TGauge* gauge = Add<TGauge>(form, 10, 10, 255, 20);
    gauge->SetForeColor(clBlue);
    gauge->SetBackColor(clWhite);
    gauge->SetProgress(50);
    const QImage image = Grab(*gauge);
    const QColor allowed[] = {Rgb(clBlue), Rgb(clWhite), Rgb(clYellow), Rgb(clBlack)};
    int halfTones = 0;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor p = image.pixelColor(x, y);
            halfTones += std::find(std::begin(allowed), std::end(allowed), p) == std::end(allowed);
        }
    }
    EXPECT_EQ(halfTones, 0);
}
