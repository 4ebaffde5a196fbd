// The memo's text as the program reads it follows every change, whoever makes it: the program,
// the user's keys, cut and paste, a text handed over when a hidden memo is shown.
#include "ControlsFixture.h"

#include "toolkit/Memo.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace testsupport;

namespace {

using MemoTextTest = ControlsFixture;

} // namespace

TEST_F(MemoTextTest, TextReadAgainFollowsEveryChangeOfTheEditor)
{
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    form->Show();
    Pump();
    memo->SetText("alpha beta");
    EXPECT_EQ(memo->Text(), "alpha beta");
    EXPECT_EQ(memo->Text(), "alpha beta");
    memo->SetFocus();
    memo->SetSelStart(5);
    SendKey(memo->Widget(), Qt::Key_X, "x");
    EXPECT_EQ(memo->Text(), "alphax beta");
    memo->SetSelStart(0);
    memo->SetSelLength(5);
    memo->CutToClipboard();
    EXPECT_EQ(memo->Text(), "x beta");
    memo->SetSelStart(6);
    memo->PasteFromClipboard();
    EXPECT_EQ(memo->Text(), "x betaalpha");
    memo->SetSelStart(0);
    memo->SetSelLength(2);
    memo->SetSelText("y ");
    EXPECT_EQ(memo->Text(), "y betaalpha");
    memo->Lines().Add("next");
    EXPECT_EQ(memo->Text(), "y betaalpha\nnext");
    memo->Clear();
    EXPECT_EQ(memo->Text(), "");
    // Set while hidden, then shown: the text stays what was set.
    memo->SetVisible(false);
    memo->SetText("hidden text");
    EXPECT_EQ(memo->Text(), "hidden text");
    memo->SetVisible(true);
    Pump();
    EXPECT_EQ(memo->Text(), "hidden text");
    SendKey(memo->Widget(), Qt::Key_End);
    SendKey(memo->Widget(), Qt::Key_Z, "z");
    EXPECT_EQ(memo->Text().back(), QChar('z'));
}
