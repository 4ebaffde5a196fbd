// Which window is active, and which control has the focus, after a window opened from another
// one goes: with no window manager to decide, the toolkit gives both back.
#include "ToolkitTestSupport.h"

#include "toolkit/Application.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace toolkittest;

namespace {

struct FormActivationTest : ::testing::Test
{
    // Members are initialised in the order they are declared: the application must exist before it
    // creates the form, and the form before Add puts the edits on it.
    TApplication app;
    TForm* mainForm{app.CreateForm<TForm>()};
    TEdit* first{Add(mainForm, 10)};
    TEdit* second{Add(mainForm, 40)};

    FormActivationTest()
    {
        mainForm->Show();
        Pump();
        // The second edit gets the focus, so a toolkit that merely returned to the first control
        // would fail.
        second->SetFocus();
        Pump();
    }

    TEdit* Add(TForm* form, int top)
    {
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, top, 100, 22);
        return edit;
    }
};

} // namespace

TEST_F(FormActivationTest, FocusReturnsToTheControlThatHadItWhenAnOpenedWindowGoes)
{
    struct Case
    {
        const char* how;
        std::function<void(TForm*)> close;
    };
    const Case cases[] = {
        {"hidden", [](TForm* dialog) { dialog->Hide(); }},
        {"closed", [](TForm* dialog) { dialog->Close(); }},
        {"freed", [](TForm* dialog) { delete dialog; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round relies on the one before having given the focus back; a failure here stops
        // the test.
        ASSERT_EQ(QApplication::focusWidget(), second->Widget());
        auto* dialog = new TForm(mainForm);
        dialog->SetBorderStyle(bsDialog);
        TEdit* inside = Add(dialog, 10);
        dialog->Show();
        Pump();
        // The focus is really moved into the dialog, so finding it in the main form afterwards
        // means it was returned and not just never lost.
        inside->SetFocus();
        Pump();
        ASSERT_EQ(QApplication::activeWindow(), dialog->Widget());

        c.close(dialog);
        Pump();
        // Qt's view and the form's own Active flag are both checked, as the two must agree.
        EXPECT_EQ(QApplication::activeWindow(), mainForm->Widget());
        EXPECT_EQ(QApplication::focusWidget(), second->Widget());
        EXPECT_TRUE(mainForm->Active());
        if (dialog->Visible()) {
            delete dialog;
        }
        Pump();
    }
}
