#pragma once

#include "toolkit/GraphicControl.h"

enum TGaugeKind
{
    gkText,
    gkHorizontalBar,
    gkVerticalBar,
    gkPie,
    gkNeedle
};

// A progress display: a bar (horizontal or vertical), a pie, a needle or plain text, with the
// percentage laid over it in the inverse of the colours beneath.
class TGauge : public TGraphicControl
{
public:
    explicit TGauge(TComponent* owner);
    ~TGauge() override;

    TGaugeKind Kind() const { return m_kind; }
    void SetKind(TGaugeKind value);
    // MinValue must stay below MaxValue; a value that would cross it raises EInvalidOperation
    // with the allowed range (except while a description loads).
    int MinValue() const { return m_minValue; }
    void SetMinValue(int value);
    int MaxValue() const { return m_maxValue; }
    void SetMaxValue(int value);
    // Held within MinValue..MaxValue.
    int Progress() const { return m_progress; }
    void SetProgress(int value);
    void AddProgress(int value) { SetProgress(m_progress + value); }
    // Whole percent of the range covered, 0 for an empty range.
    int PercentDone() const;

    TColor ForeColor() const { return m_foreColor; }
    void SetForeColor(TColor value);
    TColor BackColor() const { return m_backColor; }
    void SetBackColor(TColor value);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void Paint() override;

private:
    void PaintText(TCanvas& canvas, const TRect& rect);

    TGaugeKind m_kind{gkHorizontalBar};
    int m_minValue{0};
    int m_maxValue{100};
    int m_progress{0};
    TColor m_foreColor{clBlack};
    TColor m_backColor{clWhite};
    bool m_showText{true};
    TBorderStyle m_borderStyle{bsSingle};
};
