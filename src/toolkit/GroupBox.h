#pragma once

#include "toolkit/CustomControl.h"

// A captioned, etched frame around related controls. The caption (with '&' underlining the
// next letter) sits on the top edge; aligned children get the space inside the frame.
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
};
