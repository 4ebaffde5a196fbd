// What a memo hands the clipboard: the selected characters as plain text, whichever way the
// user copies them.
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
