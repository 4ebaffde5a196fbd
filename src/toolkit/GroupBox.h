#pragma once

#include "toolkit/CustomControl.h"

class QShortcut;

// A captioned, etched frame around related controls. The caption sits on the top edge; Alt
// with its '&' letter focuses the first control inside in tab order. Aligned children get the
// space inside the frame.
class TGroupBox : public TCustomControl
{
public:
    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;

    void AdjustClientRect(TRect& rect) const override;

protected:
    void Paint() override;
    void CaptionChanged() override;
    void FontChanged() override;

private:
    int CaptionHeight() const;
    void FocusFirstChild();

    QShortcut* m_accel{nullptr}; // owned by the widget
};
