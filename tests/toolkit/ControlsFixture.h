#pragma once

// A shown offscreen form to place the standard controls on, and ways to look at them.
#include "ToolkitTestSupport.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

struct ControlsFixture : ::testing::Test
{
    TApplication app;
    TDialogScript script;
    TForm* form{app.CreateForm<TForm>()};

    ControlsFixture()
    {
        form->SetBorderStyle(bsNone);
        form->SetColor(clBtnFace);
        form->SetBounds(0, 0, 420, 320);
        form->Show();
        form->Widget()->activateWindow();
        toolkittest::Pump();
    }

    template <typename T> T* Add(TWinControl* parent, int left, int top, int width, int height)
    {
        auto* control = new T(form);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    static QImage Grab(TControl& control)
    {
        toolkittest::Pump();
        return control.Widget()->grab().toImage();
    }

    static QColor PixelOf(TControl& control, int x, int y) { return Grab(control).pixelColor(x, y); }
};

inline QColor Rgb(TColor colour)
{
    const TColor rgb = ColorToRGB(colour);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
