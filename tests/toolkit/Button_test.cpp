// Push buttons on a real offscreen form, pressed as a user presses them: the modal result they
// hand over, the default and cancel buttons.
#include "ControlsFixture.h"

#include "toolkit/Button.h"
#include "toolkit/Edit.h"

#include <vector>

using namespace testsupport;

namespace {

using ButtonTest = ControlsFixture;

} // namespace

TEST_F(ButtonTest, ClickHandsItsModalResultToTheModalForm)
{
    // The form owns the dialog and the dialog owns the button, so neither is deleted here.
    auto* dialog = new TForm(form);
    auto* ok = new TButton(dialog);
    ok->SetParent(dialog);
    ok->SetCaption("&OK");
    ok->SetModalResult(mrOk);
    int clicks = 0;
    ok->OnClick = [&](TObject*) {
        ++clicks;
        EXPECT_EQ(dialog->ModalResult(), mrOk) << "the result is set before OnClick runs";
    };
    // The script runs while the dialog is modal. Its own answer is mrCancel, yet ShowModal must
    // return mrOk: the result set by the click wins.
    script.AnswerModal([&](TForm&) {
        ClickAt(*ok, 10, 10);
        return mrCancel;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    auto* edit = Add<TEdit>(form, 10, 10, 100, 22);
    auto* ok = Add<TButton>(form, 10, 40, 75, 25);
    auto* cancel = Add<TButton>(form, 90, 40, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<String> pressed;
    ok->OnClick = [&](TObject*) { pressed.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { pressed.push_back("cancel"); };
    // Focus stays in the edit, so the keys can reach the buttons only by way of the form.
    edit->SetFocus();
    Pump();
    SendKey(edit->Widget(), Qt::Key_Return);
    SendKey(edit->Widget(), Qt::Key_Escape);
    // A disabled cancel button must ignore Esc, which is why "cancel" appears once although Esc is
    // sent twice.
    cancel->SetEnabled(false);
    SendKey(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(pressed, (std::vector<String>{"ok", "cancel"}));
}
