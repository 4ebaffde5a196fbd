#pragma once

#include "toolkit/WinControl.h"

// A windowed control that paints itself in Paint on Canvas(). The background is filled with
// Color first unless ControlStyle holds csOpaque (the control then paints every pixel).
class TCustomControl : public TWinControl
{
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    TCanvas& Canvas() { return ControlCanvas(); }

protected:
    void Paint() override;
};
