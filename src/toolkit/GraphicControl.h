#pragma once

#include "toolkit/Control.h"

// A control without a window of its own: it never takes the focus and holds no children.
// It paints in Paint on Canvas(); whatever it leaves unpainted shows the parent beneath.
class TGraphicControl : public TControl
{
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TCanvas& Canvas() { return ControlCanvas(); }

protected:
    void Paint() override;
};
