/*
 * Keeps an integer progress value inside a range and draws it as a bar, pie, needle or plain
 * field. The setters store a new value and invalidate the control only when it differs from the
 * old one; nothing is drawn until Paint reads the fields back. Paint works from the outside in:
 * frame, then background and shape, then the text. Shape and text both take their figure from
 * PercentDone, so they agree.
 */
#include "toolkit/Gauge.h"

#include "toolkit/Bitmap.h"
#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

void RaiseOutOfRange(int low, int high)
{
    throw EInvalidOperation(QStringLiteral("Value must be between %1 and %2").arg(low).arg(high));
}

} // namespace

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csFramed, csOpaque});
    SetBounds(0, 0, 100, 100);
}

TGauge::~TGauge() = default;

void TGauge::SetKind(TGaugeKind value)
{
    if (value != m_kind) {
        m_kind = value;
        Invalidate();
    }
}

void TGauge::SetMinValue(int value)
{
    if (value == m_minValue) {
        return;
    }
    // While a description loads, the limits may arrive in either order, so a minimum of 200 is
    // accepted before the maximum of 300 replaces the default 100.
    if (value >= m_maxValue && !ComponentState().Contains(csLoading)) {
        RaiseOutOfRange(std::numeric_limits<int>::min(), m_maxValue - 1);
    }
    m_minValue = value;
    // Progress is pulled along with the limit: at progress 10, a new minimum of 30 makes it 30.
    m_progress = std::max(m_progress, value);
    Invalidate();
}

void TGauge::SetMaxValue(int value)
{
    if (value == m_maxValue) {
        return;
    }
    if (value <= m_minValue && !ComponentState().Contains(csLoading)) {
        RaiseOutOfRange(m_minValue + 1, std::numeric_limits<int>::max());
    }
    m_maxValue = value;
    m_progress = std::min(m_progress, value);
    Invalidate();
}

void TGauge::SetProgress(int value)
{
    // During loading the minimum can exceed the maximum, and std::clamp is undefined for reversed
    // bounds. With 200 and 100 the upper bound becomes 200, so the result is 200.
    value = std::clamp(value, m_minValue, std::max(m_minValue, m_maxValue));
    if (value != m_progress) {
        m_progress = value;
        Invalidate();
    }
}

int TGauge::PercentDone() const
{
    // Widened before subtracting, since the distance between two int limits, and the later product
    // with 100, can exceed an int.
    const long long range = static_cast<long long>(m_maxValue) - m_minValue;
    if (range <= 0) {
        return 0;
    }
    // Division truncates, so 199 of 200 gives 99; 100 appears only once the maximum is reached.
    return static_cast<int>((static_cast<long long>(m_progress) - m_minValue) * 100 / range);
}

void TGauge::SetForeColor(TColor value)
{
    CheckColor(value);
    if (value != m_foreColor) {
        m_foreColor = value;
        Invalidate();
    }
}

void TGauge::SetBackColor(TColor value)
{
    CheckColor(value);
    if (value != m_backColor) {
        m_backColor = value;
        Invalidate();
    }
}

void TGauge::SetShowText(bool value)
{
    if (value != m_showText) {
        m_showText = value;
        Invalidate();
    }
}

void TGauge::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        Invalidate();
    }
}

void TGauge::Paint()
{
    TGraphicControl::Paint();
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    canvas.Brush().SetStyle(bsSolid);
    if (m_borderStyle != bsNone) {
        canvas.Brush().SetColor(clWindowFrame);
        canvas.FrameRect(rect);
        // Keeps the fills off the one-pixel frame: 0..100 becomes 1..99.
        InflateRect(rect, -1, -1);
    }
    if (rect.IsEmpty()) {
        return;
    }
    const int percent = PercentDone();
    canvas.Pen().SetColor(m_foreColor);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    switch (m_kind) {
    case gkText:
        canvas.Brush().SetColor(m_backColor);
        canvas.FillRect(rect);
        break;
    case gkHorizontalBar:
    case gkVerticalBar: {
        canvas.Brush().SetColor(m_backColor);
        canvas.FillRect(rect);
        TRect filled = rect;
        if (m_kind == gkHorizontalBar) {
            // Multiplying first keeps the precision: 98 pixels at 50 percent fill 49, while 1
            // percent gives 0 and nothing is drawn.
            filled.Right = rect.Left + rect.Width() * percent / 100;
        } else {
            // Bottom stays fixed, so the bar grows upward.
            filled.Top = rect.Bottom - rect.Height() * percent / 100;
        }
        if (!filled.IsEmpty()) {
            canvas.Brush().SetColor(m_foreColor);
            canvas.FillRect(filled);
        }
        break;
    }
    case gkPie: {
        // The control's own colour fills the corners outside the ellipse.
        canvas.Brush().SetColor(Color());
        canvas.FillRect(rect);
        canvas.Brush().SetColor(m_backColor);
        canvas.Ellipse(rect);
        if (percent > 0) {
            canvas.Brush().SetColor(m_foreColor);
            // At 100 percent both rays point to the top and no longer describe a full turn, so the
            // whole ellipse is drawn instead. The break leaves the switch, and the text still
            // follows.
            if (percent >= 100) {
                canvas.Ellipse(rect);
                break;
            }
            // Clockwise from twelve o'clock: the pie runs counter-clockwise from the ray at
            // the end angle back up to the top.
            const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * percent / 100.0;
            const int cx = (rect.Left + rect.Right) / 2;
            const int cy = (rect.Top + rect.Bottom) / 2;
            // Only the ray's direction matters, so the point may lie outside the ellipse. At 25
            // percent the angle is 0 and the ray points right; y is subtracted because it grows
            // downward.
            const int x = cx + static_cast<int>(std::lround(std::cos(angle) * rect.Width()));
            const int y = cy - static_cast<int>(std::lround(std::sin(angle) * rect.Height()));
            canvas.Pie(rect.Left, rect.Top, rect.Right, rect.Bottom, x, y, cx, rect.Top);
        }
        break;
    }
    case gkNeedle: {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(rect);
        // The upper half of an ellipse standing on the bottom edge, the needle from its centre.
        canvas.Brush().SetColor(m_backColor);
        const int cx = (rect.Left + rect.Right) / 2;
        const int base = rect.Bottom - 1;
        canvas.Pie(rect.Left, rect.Top, rect.Right, rect.Bottom + rect.Height(), rect.Right, base, rect.Left,
                   base);
        if (percent > 0) {
            // Runs from pi (left) down to 0 (right); 50 percent points straight up.
            const double angle = std::numbers::pi * (1.0 - percent / 100.0);
            const int x = cx + static_cast<int>(std::lround(std::cos(angle) * rect.Width() / 2.0));
            const int y = base - static_cast<int>(std::lround(std::sin(angle) * (rect.Height() - 1)));
            canvas.MoveTo(cx, base);
            canvas.LineTo(x, y);
        }
        break;
    }
    }
    if (m_showText) {
        PaintText(canvas, rect);
    }
}

void TGauge::PaintText(TCanvas& canvas, const TRect& rect)
{
    // White text on black, combined by exclusive-or: every text pixel shows the inverse of
    // what lies beneath, so the text reads on the filled and the empty part alike.
    TBitmap text;
    // Sized like the whole control, so both canvases share the same coordinates.
    text.SetSize(Width(), Height());
    TCanvas& textCanvas = text.Canvas();
    textCanvas.Brush().SetColor(clBlack);
    textCanvas.Brush().SetStyle(bsSolid);
    textCanvas.FillRect(Rect(0, 0, Width(), Height()));
    textCanvas.SetFont(Font());
    textCanvas.Font().SetColor(clWhite);
    // Smoothed edges would be grey, and exclusive-or with grey gives stray colours instead of a
    // clean inverse.
    textCanvas.Font().SetQuality(fqNonAntialiased);
    textCanvas.Brush().SetStyle(bsClear);
    const String caption = QStringLiteral("%1%").arg(PercentDone());
    TRect where = rect;
    textCanvas.DrawText(caption, where, dtSingleLine | dtCenter | dtVCenter | dtNoPrefix);
    const TCopyMode previous = canvas.CopyMode();
    canvas.SetCopyMode(cmSrcInvert);
    // Black leaves the destination unchanged, so copying the full area alters only the text
    // pixels.
    canvas.CopyRect(Rect(0, 0, Width(), Height()), textCanvas, Rect(0, 0, Width(), Height()));
    canvas.SetCopyMode(previous);
}
