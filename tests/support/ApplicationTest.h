#pragma once

// Fixture bases for tests that need the toolkit's application object.
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <gtest/gtest.h>

namespace testsupport {

// An application of the test's own, its message boxes and dialogs answered by a script.
struct ApplicationTest : testing::Test
{
    TApplication app;
    TDialogScript script;
};

// ...and a form of that application to put controls on.
struct FormTest : ApplicationTest
{
    TForm* form{app.CreateForm<TForm>()};

    // Shows the form borderless in the button-face colour, `width` by `height` at the origin.
    void ShowPlainForm(int width, int height)
    {
        form->SetBorderStyle(bsNone);
        form->SetColor(clBtnFace);
        form->SetBounds(0, 0, width, height);
        form->Show();
    }
};

// One application object for a whole test suite, as the viewer runs with one for its life.
class OneApplicationTest : public testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
};

} // namespace testsupport
