/*
 * Passes construction and painting on to TWinControl without adding behaviour.
 */
#include "toolkit/CustomControl.h"

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner)
{
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint()
{
    TWinControl::Paint();
}
