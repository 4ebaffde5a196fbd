#include "components/DBPos.h"

#include "components/EngineCalls.h"
#include "data/DataSet.h"
#include "data/EDBEngineError.h"
#include "engine/CursorProperties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// The gauge's arithmetic works in 16-bit results; anything beyond is held at the limit
// rather than converted out of range.
int ToSmallInt(double value)
{
    const double truncated = std::trunc(value);
    return static_cast<int>(std::clamp(truncated, double(std::numeric_limits<std::int16_t>::min()),
                                       double(std::numeric_limits<std::int16_t>::max())));
}

// The product is taken in 64 bits: a range of more than 21 million records, multiplied by 100,
// no longer fits in 32.
int PercentOfRange(std::int64_t x, std::int64_t z)
{
    if (z == 0) {
        return 0;
    }
    return ToSmallInt(double(x * 100) / double(z));
}

int ScaleByPercent(int percent, int length)
{
    return ToSmallInt(length * (percent * 0.01));
}

// Nearest integer, halves to even: the rounding of the floating-point unit's default mode.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

void FillIfAny(TCanvas& canvas, const TRect& rect)
{
    if (!rect.IsEmpty()) {
        canvas.FillRect(rect);
    }
}

} // namespace

void TBltBitmap::MakeLike(const TBitmap& ATemplate)
{
    SetSize(ATemplate.Width(), ATemplate.Height());
    Canvas().Brush().SetColor(clWindowFrame);
    Canvas().Brush().SetStyle(bsSolid);
    Canvas().FillRect(Rect(0, 0, Width(), Height()));
}

TDBPos::TDBPos(TComponent* owner) : TGraphicControl(owner)
{
    TControlStyle style = ControlStyle();
    style.Include(csFramed);
    style.Include(csOpaque);
    SetControlStyle(style);
    // A gauge to assistive technologies, as the toolkit's own gauges are.
    SetAccessibleRole(arProgressBar);
    SetParentColor(true);
    SetWidth(100);
    SetHeight(100);
}

TDBPos::~TDBPos() = default;

void TDBPos::SetDataset(TDataSet* value)
{
    m_dataset = value;
}

void TDBPos::SetKind(TGaugeKind value)
{
    if (value != m_kind) {
        m_kind = value;
        Repaint();
    }
}

void TDBPos::SetShowText(bool value)
{
    if (value != m_showText) {
        m_showText = value;
        Repaint();
    }
}

void TDBPos::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        Repaint();
    }
}

void TDBPos::SetForeColor(TColor value)
{
    CheckColor(value);
    if (value != m_foreColor) {
        m_foreColor = value;
        Repaint();
    }
}

void TDBPos::SetBackColor(TColor value)
{
    CheckColor(value);
    if (value != m_backColor) {
        m_backColor = value;
        Repaint();
    }
}

void TDBPos::SetMinValue(int value)
{
    if (value != m_minValue) {
        m_minValue = value;
        Repaint();
    }
}

void TDBPos::SetMaxValue(int value)
{
    if (value != m_maxValue) {
        m_maxValue = value;
        Repaint();
    }
}

void TDBPos::SetProgress(int value)
{
    if (value == m_progress || value < m_minValue || value > m_maxValue) {
        return;
    }
    m_progress = value;
    Repaint();
}

void TDBPos::UpdatePosition()
{
    // The maximum goes first, so that a position within a smaller dataset is not refused
    // against the old count.
    SetMaxValue(m_dataset ? m_dataset->RecordCount() : 0);
    SetMinValue(0);
    SetProgress(GetRecordNumber());
}

int TDBPos::GetRecordNumber() const
{
    if (!m_dataset || m_dataset->State() == dsInactive) {
        return 0;
    }
    try {
        engine::CursorProperties cursorProperties;
        enginecalls::Check(enginecalls::GetCursorProperties(m_dataset->Handle(), cursorProperties));
        m_dataset->UpdateCursorPos();
        engine::RecordProperties recordProperties;
        enginecalls::Check(enginecalls::GetRecordProperties(m_dataset->Handle(), engine::kNoLock, nullptr,
                                                            recordProperties));
        switch (cursorProperties.Numbering) {
        case engine::rnPhysical:
            return static_cast<int>(recordProperties.PhysicalRecordNumber);
        case engine::rnSequence:
            return static_cast<int>(recordProperties.SequenceNumber);
        default:
            return 0;
        }
    } catch (const EDBEngineError&) {
        // No current record (an empty dataset) or a cursor the engine cannot place: the
        // gauge then shows no position rather than an error box on every move.
        return 0;
    }
}

int TDBPos::FillPercent() const
{
    return PercentOfRange(std::int64_t(m_progress) - m_minValue, std::int64_t(m_maxValue) - m_minValue);
}

void TDBPos::Paint()
{
    TGraphicControl::Paint();
    // Stack objects, so both bitmaps go also when a step throws.
    TBitmap work;
    work.SetSize(Width(), Height());
    BlackenImage(work);

    TRect paintRect = ClientRect();
    if (m_borderStyle == bsSingle) {
        InflateRect(paintRect, -1, -1);
    }

    {
        TBltBitmap overlay;
        overlay.MakeLike(work);
        BlackenImage(overlay);
        switch (m_kind) {
        case gkText:
            DrawPlainKind(overlay, paintRect);
            break;
        case gkHorizontalBar:
        case gkVerticalBar:
            DrawBarKind(overlay, paintRect);
            break;
        case gkPie:
            DrawPieKind(overlay, paintRect);
            break;
        case gkNeedle:
            DrawNeedleKind(overlay, paintRect);
            break;
        }
        work.Canvas().SetCopyMode(cmSrcInvert);
        work.Canvas().Draw(0, 0, overlay);
        work.Canvas().SetCopyMode(cmSrcCopy);
    }

    if (m_showText) {
        DrawPositionText(work, paintRect);
    }

    Canvas().SetCopyMode(cmSrcCopy);
    Canvas().Draw(0, 0, work);
}

void TDBPos::BlackenImage(TBitmap& image) const
{
    TCanvas& canvas = image.Canvas();
    const TRect whole = Rect(0, 0, Width(), Height());
    canvas.SetCopyMode(cmBlackness);
    canvas.CopyRect(whole, canvas, whole);
    canvas.SetCopyMode(cmSrcCopy);
}

void TDBPos::DrawPlainKind(TBitmap& image, const TRect& rect) const
{
    image.Canvas().Brush().SetColor(m_backColor);
    FillIfAny(image.Canvas(), rect);
}

void TDBPos::DrawBarKind(TBitmap& image, const TRect& rect) const
{
    TCanvas& canvas = image.Canvas();
    const int w = rect.Right - rect.Left + 1;
    const int h = rect.Bottom - rect.Top + 1;
    canvas.Brush().SetColor(m_backColor);
    FillIfAny(canvas, rect);
    canvas.Pen().SetColor(m_foreColor);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(m_foreColor);
    // The fill's far edges are taken as coordinates, not as extents: with a single border the
    // one-pixel start offset and the one added to w and h cancel, so 100 % covers the paint
    // rectangle exactly.
    if (m_kind == gkHorizontalBar) {
        int f = ScaleByPercent(FillPercent(), w);
        if (f > w) {
            f = w;
        }
        if (f > 0) {
            FillIfAny(canvas, Rect(rect.Left, rect.Top, f, h));
        }
    } else {
        int f = ScaleByPercent(FillPercent(), h);
        if (f >= h) {
            f = h - 1;
        }
        FillIfAny(canvas, Rect(rect.Left, h - f, w, h));
    }
}

TPoint TDBPos::PrepareRoundBody(TCanvas& canvas, const TRect& rect) const
{
    TPoint extent{rect.Right - rect.Left, rect.Bottom - rect.Top};
    if (m_borderStyle == bsSingle) {
        ++extent.X;
        ++extent.Y;
    }
    canvas.Brush().SetColor(Color());
    FillIfAny(canvas, rect);
    canvas.Brush().SetColor(m_backColor);
    canvas.Pen().SetColor(m_foreColor);
    canvas.Pen().SetWidth(1);
    return extent;
}

void TDBPos::DrawPieKind(TBitmap& image, const TRect& rect) const
{
    TCanvas& canvas = image.Canvas();
    const TPoint extent = PrepareRoundBody(canvas, rect);
    const int w = extent.X;
    const int h = extent.Y;
    canvas.Ellipse(rect.Left, rect.Top, w, h);
    const int percent = FillPercent();
    if (percent > 0) {
        canvas.Brush().SetColor(m_foreColor);
        const int mx = w / 2;
        const int my = h / 2;
        // The slice ends at twelve o'clock and grows clockwise from there.
        const double angle = (percent / 50.0 + 0.5) * std::numbers::pi;
        canvas.Pie(rect.Left, rect.Top, w, h, RoundEven((1 - std::cos(angle)) * mx),
                   RoundEven((1 - std::sin(angle)) * my), mx, 0);
    }
}

void TDBPos::DrawNeedleKind(TBitmap& image, const TRect& rect) const
{
    TCanvas& canvas = image.Canvas();
    const int x = rect.Left;
    const int y = rect.Top;
    const TPoint extent = PrepareRoundBody(canvas, rect);
    const int w = extent.X;
    const int h = extent.Y;
    // The upper half of an ellipse twice the height, standing on the bottom edge.
    canvas.Pie(x, y, w, 2 * h - 1, x + w, rect.Bottom - 1, x, rect.Bottom - 1);
    canvas.MoveTo(x, rect.Bottom);
    canvas.LineTo(x + w, rect.Bottom);
    const int percent = FillPercent();
    if (percent > 0) {
        canvas.Pen().SetColor(m_foreColor);
        const int mx = Width() / 2;
        canvas.MoveTo(mx, rect.Bottom - 1);
        // 0 % points left, 100 % right, sweeping over the top.
        const double angle = percent / 100.0 * std::numbers::pi;
        canvas.LineTo(RoundEven((1 - std::cos(angle)) * mx),
                      RoundEven((1 - std::sin(angle)) * (rect.Bottom - 1)));
    }
}

void TDBPos::DrawPositionText(TBitmap& image, const TRect& rect) const
{
    TBltBitmap textImage;
    textImage.MakeLike(image);
    BlackenImage(textImage);
    const String text = String::number(m_progress) + String("/") + String::number(m_maxValue);
    TCanvas& canvas = textImage.Canvas();
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(Font());
    canvas.Font().SetColor(clWhite);
    // Inverted text reads cleanly only when each pixel is all text or all background.
    canvas.Font().SetQuality(fqNonAntialiased);
    // The centring offsets are used as coordinates, not added to the rectangle's corner.
    const int x = (rect.Right - rect.Left + 1 - canvas.TextWidth(text)) / 2;
    const int y = (rect.Bottom - rect.Top + 1 - canvas.TextHeight(text)) / 2;
    canvas.TextRect(rect, x, y, text);
    image.Canvas().SetCopyMode(cmSrcInvert);
    image.Canvas().Draw(0, 0, textImage);
    image.Canvas().SetCopyMode(cmSrcCopy);
}
