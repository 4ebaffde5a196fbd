#pragma once

#include "toolkit/GraphicControl.h"

#include <memory>

class QShortcut;

// A caption drawn with the platform's formatted text: '&' marks the accelerator (Alt plus the
// letter focuses FocusControl), word wrap, alignment, automatic sizing to the caption, and a
// transparent mode that leaves the parent's pixels beneath the text.
class TCustomLabel : public TGraphicControl
{
public:
    explicit TCustomLabel(TComponent* owner);
    ~TCustomLabel() override;

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    // With AutoSize the label takes the size of its caption: one line unless WordWrap, in
    // which case the lines break within the current width and the label narrows to the
    // longest of them. A right-justified label keeps its right edge.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TWinControl* FocusControl() const { return m_focusControl; }
    void SetFocusControl(TWinControl* control);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    // The ordinary label: background (unless transparent), then the caption.
    void Paint() override;
    // The caption into rect with the label's flags and font colour, greyed when disabled;
    // with dtCalcRect among the flags only measures.
    void DoDrawText(TRect& rect, unsigned flags);
    // The DrawText flags of the label's own rules (alignment, word wrap, prefixes).
    unsigned DrawTextFlags() const;
    void AdjustBounds();

    void CaptionChanged() override;
    void FontChanged() override;
    void EnabledChanged() override;
    void Loaded() override;

private:
    void UpdateAccelerator();
    void AccelPressed();

    TAlignment m_alignment{taLeftJustify};
    bool m_autoSize{true};
    bool m_wordWrap{false};
    bool m_showAccelChar{true};
    bool m_transparent{false};
    bool m_adjusting{false};
    TWinControl* m_focusControl{nullptr};
    QShortcut* m_accel{nullptr}; // owned by the label's widget
};
