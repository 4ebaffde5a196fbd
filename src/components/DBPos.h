#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Gauge.h"
#include "toolkit/GraphicControl.h"

class TDataSet;

// An off-screen bitmap that takes the size of another and starts out filled with the window
// frame colour, so overlays built on it line up pixel for pixel with their template.
class TBltBitmap : public TBitmap
{
public:
    void MakeLike(const TBitmap& ATemplate);
};

// Shows where the current record of a dataset lies, as a bar, pie, needle or plain field with
// "position/count" over it. It does not follow the dataset by itself: the owner calls
// UpdatePosition whenever the record may have moved. The dataset is a plain reference; the
// owner keeps it alive as long as the gauge.
//
// The body is drawn into an overlay on black and combined by exclusive-or, and the text by
// exclusive-or again, so the text always shows in the inverse of what lies beneath it and a
// single border leaves a black frame.
class TDBPos : public TGraphicControl
{
public:
    explicit TDBPos(TComponent* owner);
    ~TDBPos() override;

    // Neither reads nor repaints: the display changes only through UpdatePosition.
    TDataSet* Dataset() const { return m_dataset; }
    void SetDataset(TDataSet* value);

    TGaugeKind Kind() const { return m_kind; }
    void SetKind(TGaugeKind value);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TColor ForeColor() const { return m_foreColor; }
    void SetForeColor(TColor value);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor value);

    // No check against each other or against Progress: UpdatePosition sets them in turn, and
    // a record count may drop below the old position before the new position arrives.
    int MinValue() const { return m_minValue; }
    void SetMinValue(int value);
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int value);
    // A value outside MinValue..MaxValue is ignored, not clamped: Progress keeps its value.
    int Progress() const { return m_progress; }
    void SetProgress(int value);

    // MaxValue := the dataset's record count, MinValue := 0, Progress := the engine's number
    // of the current record. A closed dataset raises the data layer's closed-dataset error;
    // without a dataset the gauge shows an empty view (0/0).
    void UpdatePosition();

protected:
    void Paint() override;

    // The current record's number as the dataset's cursor counts it; 0 without a dataset, on
    // a closed one, for a cursor without numbering, and when the engine fails.
    int GetRecordNumber() const;

private:
    int FillPercent() const;
    void BlackenImage(TBitmap& image) const;
    void DrawPlainKind(TBitmap& image, const TRect& rect) const;
    void DrawBarKind(TBitmap& image, const TRect& rect) const;
    // The pie's and the needle's ground: the paint rectangle in Color, then the back colour
    // outlined in the fore colour. Answers their w and h, a pixel more with a single border.
    TPoint PrepareRoundBody(TCanvas& canvas, const TRect& rect) const;
    void DrawPieKind(TBitmap& image, const TRect& rect) const;
    void DrawNeedleKind(TBitmap& image, const TRect& rect) const;
    void DrawPositionText(TBitmap& image, const TRect& rect) const;

    TDataSet* m_dataset{nullptr};
    int m_minValue{0};
    int m_maxValue{100};
    int m_progress{0};
    TGaugeKind m_kind{gkHorizontalBar};
    bool m_showText{true};
    TBorderStyle m_borderStyle{bsSingle};
    TColor m_foreColor{clBlack};
    TColor m_backColor{clWhite};
};
