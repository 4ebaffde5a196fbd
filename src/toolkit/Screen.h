#pragma once

#include "toolkit/Control.h"

// The display: its size and the cursor the whole application shows. Setting Cursor to
// anything but crDefault overrides every control's cursor until it is set back.
class TScreen
{
public:
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return kPixelsPerInch; }

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    // The form that has the focus, if any.
    TForm* ActiveForm() const;

private:
    TCursor m_cursor{crDefault};
};

extern TScreen* Screen;
