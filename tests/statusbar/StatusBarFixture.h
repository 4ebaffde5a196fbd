#pragma once

// A shown offscreen form to put the status-bar controls on, and ways to read what they
// painted through the toolkit's own canvas.
#include "toolkit/Application.h"
#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for the program's strings.
inline void PrintTo(const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace statusbartest {

// A colour as the canvas reads it back: plain RGB.
inline TColor Rgb(TColor color)
{
    return ColorToRGB(color);
}

struct FormFixture : ::testing::Test
{
    TApplication app;
    TDialogScript script;
    TForm* form{app.CreateForm<TForm>()};

    FormFixture()
    {
        form->SetBorderStyle(bsNone);
        form->SetColor(clBtnFace);
        form->SetBounds(0, 0, 400, 200);
        form->Show();
        Pump();
    }

    void Pump()
    {
        for (int i = 0; i < 3; ++i) {
            app.ProcessMessages();
        }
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
