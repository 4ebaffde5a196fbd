/*
 * Gives each test a shown, activated form, so that focus and keys work from the first line. Tests
 * place controls through Add, then read pixels with Grab or PixelOf and compare them with Rgb,
 * which resolves system colours first.
 */
#pragma once

// A shown offscreen form to place the standard controls on, and ways to look at them.
#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

struct ControlsFixture : testsupport::FormTest
{
    ControlsFixture()
    {
        ShowPlainForm(420, 320);
        form->Widget()->activateWindow();
        testsupport::Pump();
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
        // Pending events run first, so the picture includes property changes made just before.
        testsupport::Pump();
        return control.Widget()->grab().toImage();
    }

    static QColor PixelOf(TControl& control, int x, int y) { return Grab(control).pixelColor(x, y); }
};

inline QColor Rgb(TColor colour)
{
    const TColor rgb = ColorToRGB(colour);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
