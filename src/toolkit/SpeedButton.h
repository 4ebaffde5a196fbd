#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

#include <memory>

enum TButtonState
{
    bsUp,
    bsDisabled,
    bsDown,
    bsExclusive
};

enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

// A toolbar button without a window of its own: a glyph strip of up to four images (up,
// disabled, pressed, stuck down) and an optional caption. Buttons with the same non-zero
// GroupIndex on one parent act as a radio group; a grouped button stays down when clicked.
// Disabled buttons without a disabled image show the glyph engraved.
class TSpeedButton : public TGraphicControl
{
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    const TBitmap& Glyph() const { return *m_glyph; }
    void SetGlyph(const TBitmap& glyph);
    // Loads the glyph from the program's registered pictures (EResNotFound when absent).
    void LoadGlyph(const String& resourceName);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout value);
    // Pixels between the edge and the glyph; -1 centres glyph and caption together.
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    // Only grouped buttons stay down; setting Down on one raises the others of its group.
    bool Down() const { return m_down; }
    void SetDown(bool value);
    // Whether the down button of a group pops up when clicked again.
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool value);

    // The look right now: bsDown while the mouse holds it pressed or while it is Down.
    TButtonState State() const { return m_state; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void EnabledChanged() override;
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void UpdateExclusive();
    void SetState(TButtonState state);
    TButtonState RestingState() const;

    std::unique_ptr<TBitmap> m_glyph;
    int m_numGlyphs{1};
    TButtonLayout m_layout{blGlyphLeft};
    int m_margin{-1};
    int m_spacing{4};
    int m_groupIndex{0};
    bool m_down{false};
    bool m_allowAllUp{false};
    bool m_dragging{false};
    TButtonState m_state{bsUp};
};
