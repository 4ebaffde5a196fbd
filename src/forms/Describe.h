#pragma once

// Small helpers for the windows' descriptions in code, so each control reads as one line of
// what it is, where it lies and what it says.
#include "toolkit/Control.h"
#include "toolkit/Graphics.h"
#include "toolkit/WinControl.h"

// A control owned by `owner` (the form), named and placed on `parent` within `bounds`.
template <typename T> T* Place(TComponent* owner, TWinControl* parent, const char* name, const TRect& bounds)
{
    auto* control = new T(owner);
    control->SetName(QString::fromLatin1(name));
    control->SetParent(parent);
    static_cast<TControl*>(control)->SetBoundsRect(bounds);
    return control;
}

// A font of the designed windows: name, height in pixels (negative: character height), style.
// Set as one change: the control applies each change of its font to its window at once.
inline void SetDesignFont(TFont& font, const char* name, int height, TFontStyles style = {})
{
    TFont design;
    design.Assign(font);
    design.SetName(QString::fromLatin1(name));
    design.SetHeight(height);
    design.SetStyle(style);
    font.Assign(design);
}
