#pragma once

#include "toolkit/CustomControl.h"

enum TPanelBevel
{
    bvNone,
    bvLowered,
    bvRaised
};

// A container with the platform's panel look: an outer bevel, a border of the panel's colour,
// an inner bevel, and the caption in the middle. Aligned children share the space inside all
// three; a single border style adds a one-pixel window frame around everything.
class TCustomPanel : public TCustomControl
{
public:
    explicit TCustomPanel(TComponent* owner);
    ~TCustomPanel() override;

    TPanelBevel BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TPanelBevel value);
    int BevelWidth() const { return m_bevelWidth; }
    // Widths below 1 are taken as 1, as the platform's bevel width type allows no less.
    void SetBevelWidth(int value);
    int BorderWidth() const { return m_borderWidth; }
    // Negative widths are taken as 0.
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    // Only bsNone and bsSingle are meaningful; other styles draw as bsSingle.
    void SetBorderStyle(TBorderStyle value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);

    void AdjustClientRect(TRect& rect) const override;

protected:
    void Paint() override;
    void CaptionChanged() override;
    void FontChanged() override;

    // Space taken by the frame, the two bevels and the border on each side.
    int FrameExtent() const;

private:
    void FrameChanged();

    TPanelBevel m_bevelInner{bvNone};
    TPanelBevel m_bevelOuter{bvRaised};
    int m_bevelWidth{1};
    int m_borderWidth{0};
    TBorderStyle m_borderStyle{bsNone};
    TAlignment m_alignment{taCenter};
};

class TPanel : public TCustomPanel
{
public:
    using TCustomPanel::TCustomPanel;
};
