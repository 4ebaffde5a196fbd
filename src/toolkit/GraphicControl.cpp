/*
 * Construction, destruction and painting add nothing to TControl; Paint simply passes on to it.
 */
#include "toolkit/GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner)
{
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint()
{
    TControl::Paint();
}
