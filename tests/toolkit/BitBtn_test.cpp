// Bitmap buttons: what each kind brings.
#include "ControlsFixture.h"

#include "toolkit/BitBtn.h"

#include <QPushButton>

using namespace testsupport;

namespace {

using BitBtnTest = ControlsFixture;

} // namespace

// A fresh button is made for each row, so nothing one kind sets can carry over to the next. The
// kinds that agree, OK and Yes, become default buttons, Cancel and No become cancel buttons, and
// Help and All are neither.
TEST_F(BitBtnTest, KindsBringCaptionResultAndRole)
{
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
        EXPECT_FALSE(static_cast<QPushButton*>(button->Widget())->icon().isNull()) << c.caption;
        // A caption of the form's own replaces only the text.
        button->SetCaption("&Go");
        // bkYes, for one, must still hand over mrYes while it reads &Go. The text is read from the
        // Qt button, where the ampersand stays in as the mnemonic mark.
        EXPECT_EQ(button->ModalResult(), c.result);
        EXPECT_EQ(static_cast<QPushButton*>(button->Widget())->text(), "&Go");
    }
}
