// What a memo hands the clipboard, and its text as the program reads it: the selected characters
// as plain text whichever way the user copies them; the text following every change, whoever
// makes it (the program, the user's keys, cut and paste, a text handed over when a hidden memo
// is shown).
#include "ControlsFixture.h"

#include "toolkit/Memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <functional>

using namespace testsupport;

TEST_F(ControlsFixture, MemoCopiesItsSelectionAsPlainTextOnly)
{
    TMemo* memo = Add<TMemo>(form, 10, 10, 200, 80);
    memo->SetText("First line\nSecond *line* with <b>markup</b>");
    struct Case
    {
        const char* how;
        std::function<void()> copy;
    };
    const Case cases[] = {
        {"CopyToClipboard", [&] { memo->CopyToClipboard(); }},
        {"Ctrl+C", [&] { QTest::keyClick(memo->Widget(), Qt::Key_C, Qt::ControlModifier); }},
        {"Ctrl+Insert", [&] { QTest::keyClick(memo->Widget(), Qt::Key_Insert, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QGuiApplication::clipboard()->clear();
        memo->SetFocus();
        memo->SetSelStart(6);
        memo->SetSelLength(20);
        c.copy();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->formats(), QStringList{"text/plain"});
        EXPECT_EQ(data->text(), "line\nSecond *line* w");
    }
}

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
