#pragma once

// A shown offscreen form to put the status-bar controls on, and ways to read what they
// painted through the toolkit's own canvas.
#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace statusbartest {

// A colour as the canvas reads it back: plain RGB.
inline TColor Rgb(TColor color)
{
    return ColorToRGB(color);
}

struct FormFixture : testsupport::FormTest
{
    FormFixture()
    {
        ShowPlainForm(400, 200);
        testsupport::Pump();
    }

    template <typename T> T* Add(int left, int top, int width, int height)
    {
        auto* control = new T(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        return control;
    }
};

} // namespace statusbartest
