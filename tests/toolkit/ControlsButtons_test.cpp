// Buttons on a real offscreen form, pressed as a user presses them.
#include "ControlsFixture.h"

#include "toolkit/BitBtn.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Exceptions.h"
#include "toolkit/GroupBox.h"
#include "toolkit/SpeedButton.h"

#include <QCheckBox>
#include <QPushButton>

#include <vector>

using namespace testsupport;

namespace {

using ButtonsTest = ControlsFixture;

} // namespace

// The press goes through the button's own mouse handling while the form is modal, so the test
// covers the whole path from click through OnClick to the value that ShowModal returns.
TEST_F(ButtonsTest, ButtonClickHandsItsModalResultToTheModalForm)
{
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
    // The script answers mrCancel although the click has already set mrOk. The two values differ,
    // so the mrOk expected from ShowModal has to come from the button and not from the script's
    // return value.
    script.AnswerModal([&](TForm&) {
        ClickAt(*ok, 10, 10);
        return mrCancel;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    auto* edit = Add<TEdit>(form, 10, 10, 100, 22);
    auto* ok = Add<TButton>(form, 10, 40, 75, 25);
    auto* cancel = Add<TButton>(form, 90, 40, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<String> pressed;
    ok->OnClick = [&](TObject*) { pressed.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { pressed.push_back("cancel"); };
    // The focus sits in the edit, which is neither button, so Return and Escape count only if they
    // are passed on from the focused control to the form's default and cancel buttons. Pump lets
    // the focus change take effect before the first key.
    edit->SetFocus();
    Pump();
    SendKey(edit->Widget(), Qt::Key_Return);
    SendKey(edit->Widget(), Qt::Key_Escape);
    // A disabled cancel button must ignore Escape: this third key adds nothing, and the list keeps
    // its two entries.
    cancel->SetEnabled(false);
    SendKey(edit->Widget(), Qt::Key_Escape);
    EXPECT_EQ(pressed, (std::vector<String>{"ok", "cancel"}));
}

TEST_F(ButtonsTest, BitBtnKindsBringCaptionResultAndRole)
{
    // One row per kind, with what SetKind alone must bring. OK and Yes answer Return, Cancel and
    // No answer Escape, and Help and All take neither role; Help also has no modal result, so it
    // closes nothing.
    struct Case
    {
        TBitBtnKind kind;
        const char* caption;
        TModalResult result;
        bool isDefault;
        bool isCancel;
    };
    const Case cases[] = {
        {bkOK, "OK", mrOk, true, false},         {bkCancel, "Cancel", mrCancel, false, true},
        {bkYes, "&Yes", mrYes, true, false},     {bkNo, "&No", mrNo, false, true},
        {bkHelp, "&Help", mrNone, false, false}, {bkAll, "&All", mrAll, false, false},
    };
    for (const Case& c : cases) {
        auto* button = Add<TBitBtn>(form, 0, 0, 80, 25);
        button->SetKind(c.kind);
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(button->ModalResult(), c.result) << c.caption;
        EXPECT_EQ(button->Default(), c.isDefault) << c.caption;
        EXPECT_EQ(button->Cancel(), c.isCancel) << c.caption;
        // The cast holds only while TBitBtn wraps a QPushButton; static_cast makes no check of its
        // own.
        EXPECT_FALSE(static_cast<QPushButton*>(button->Widget())->icon().isNull()) << c.caption;
        // A caption of the form's own replaces only the text.
        button->SetCaption("&Go");
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(static_cast<QPushButton*>(button->Widget())->text(), "&Go");
    }
}

TEST_F(ButtonsTest, CheckBoxStatesFollowClicksAndEveryChangeRunsOnClick)
{
    auto* box = Add<TCheckBox>(form, 10, 10, 120, 17);
    box->SetCaption("&Tick");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };

    // The user's clicks, without and with the grey state.
    static_cast<QCheckBox*>(box->Widget())->click();
    EXPECT_EQ(box->State(), cbChecked);
    static_cast<QCheckBox*>(box->Widget())->click();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 2);

    box->SetAllowGrayed(true);
    // The box starts unchecked here, so three clicks pass through checked and grey and end at
    // unchecked again. Each one is a change, which takes the count from 2 to 5.
    const TCheckBoxState cycle[] = {cbChecked, cbGrayed, cbUnchecked};
    for (TCheckBoxState expected : cycle) {
        static_cast<QCheckBox*>(box->Widget())->click();
        EXPECT_EQ(box->State(), expected);
    }
    EXPECT_EQ(clicks, 5);

    // The program's changes run OnClick too, but only when the state changes.
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 6);
    box->SetAllowGrayed(false);
    // The box is checked before this call. A refused grey therefore does not keep the old state:
    // it turns into unchecked.
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbUnchecked) << "no grey state without AllowGrayed";
}

TEST_F(ButtonsTest, SpeedButtonClicksOnReleaseInsideAndGroupsStayExclusive)
{
    auto* plain = Add<TSpeedButton>(form, 10, 10, 25, 25);
    int clicks = 0;
    plain->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(*plain, 5, 5);
    EXPECT_EQ(clicks, 1);
    // The click is taken apart here: press inside, drag out, release. The button is 25 wide, so x
    // = 60 lies well outside it, and the state must change during the drag, before the release.
    SendMouse(plain->Widget(), QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(plain->State(), bsDown);
    SendMouse(plain->Widget(), QEvent::MouseMove, QPoint(60, 5));
    EXPECT_EQ(plain->State(), bsUp) << "dragged off, the button pops up";
    SendMouse(plain->Widget(), QEvent::MouseButtonRelease, QPoint(60, 5));
    EXPECT_EQ(clicks, 1) << "released outside: no click";
    EXPECT_FALSE(plain->Down()) << "an ungrouped button never stays down";

    auto* first = Add<TSpeedButton>(form, 40, 10, 25, 25);
    auto* second = Add<TSpeedButton>(form, 65, 10, 25, 25);
    for (TSpeedButton* b : {first, second}) {
        // Sharing a group index ties the two together, so a click on one releases the other. The
        // plain button above has no group and springs back after each press.
        b->SetGroupIndex(1);
    }
    ClickAt(*first, 5, 5);
    EXPECT_TRUE(first->Down());
    ClickAt(*first, 5, 5);
    EXPECT_TRUE(first->Down()) << "without AllowAllUp the last one down stays down";
    ClickAt(*second, 5, 5);
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), bsUp);
    // With this set, clicking the button that is down releases it, which leaves the whole group
    // up. The same second click on the first button above had no effect.
    second->SetAllowAllUp(true);
    ClickAt(*second, 5, 5);
    EXPECT_FALSE(second->Down());
}

TEST_F(ButtonsTest, SpeedButtonGlyphLeavesItsBackgroundTransparent)
{
    // 2 x 2 images: a red dot on olive (normal), a grey dot on olive (disabled).
    const char* const xpm[] = {"8 4 3 1",  ". c #808000", "r c #FF0000", "g c #808080",
                               "........", ".rr..gg.",    ".rr..gg.",    "........"};
    // ASSERT ends the test if registration fails, since the steps below need the picture. The name
    // is registered in capitals and loaded in small letters, so the lookup has to ignore case.
    ASSERT_TRUE(RegisterBitmapResource("TEST_DOT", xpm));
    auto* button = Add<TSpeedButton>(form, 10, 10, 24, 24);
    button->LoadGlyph("test_dot");
    // The 8 x 4 strip splits into two 4 x 4 images, the left for normal and the right for
    // disabled. Centred in 24 pixels, an image starts at (24 - 4) / 2 = 10, and its dot covers 11
    // and 12 both ways.
    button->SetNumGlyphs(2);
    // The 4 x 4 image is centred: its top-left at (10, 10).
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(*button, 10, 10), Rgb(clBtnFace)) << "olive is the transparent colour";
    button->SetEnabled(false);
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(128, 128, 128)) << "the disabled image";
    EXPECT_THROW(button->LoadGlyph("NO_SUCH_PICTURE"), EResNotFound);
}

TEST_F(ButtonsTest, GlyphWithANoneGroundShowsTheFaceAroundItsBlackPixels)
{
    // The ground is None and the dot is true black. Transparency must be tracked apart from
    // colour, or a ground that decays to black could not be told from the dot.
    const char* const xpm[] = {"4 4 2 1", "  c None", "k c #000000", "    ", " kk ", " kk ", "    "};
    ASSERT_TRUE(RegisterBitmapResource("TEST_BLACK_DOT", xpm));
    auto* button = Add<TSpeedButton>(form, 10, 10, 24, 24);
    button->LoadGlyph("test_black_dot");
    EXPECT_EQ(PixelOf(*button, 11, 11), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(*button, 10, 10), Rgb(clBtnFace));
    // The image covers 10 to 13 both ways, so this is its far corner, opposite the one checked
    // before.
    EXPECT_EQ(PixelOf(*button, 13, 13), Rgb(clBtnFace));
}

TEST_F(ButtonsTest, GroupBoxAcceleratorFocusesItsFirstControl)
{
    auto* outside = Add<TEdit>(form, 300, 10, 80, 22);
    auto* group = Add<TGroupBox>(form, 10, 10, 200, 100);
    group->SetCaption("&Options");
    auto* second = Add<TCheckBox>(group, 10, 60, 100, 17);
    auto* first = Add<TCheckBox>(group, 10, 30, 100, 17);
    // The check boxes are created in reverse, so creation order would favour the lower one. Tab
    // order 0 makes this one the group's first control.
    first->SetTabOrder(0);
    outside->SetFocus();
    Pump();
    // Alt+O matches the O marked in "&Options". The focus starts outside the group, so it has to
    // move for the test to pass.
    SendKey(outside->Widget(), Qt::Key_O, QString(), Qt::AltModifier);
    EXPECT_TRUE(first->Focused());
    EXPECT_FALSE(second->Focused());
}
