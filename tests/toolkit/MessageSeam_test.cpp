// The real message box behind the seam looks like the program's own windows: the silver face,
// and on each button the glyph of the bitmap button of the same kind.
#include "support/Input.h"
#include "support/Printers.h"


#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/GlyphImpl.h"
#include "toolkit/MessageBoxImpl.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Puts an OK and a Cancel bitmap button on a form, builds a message box with the same two buttons,
// and holds the box against them. The form's palette and the two glyphs are the reference. Each
// icon is rendered at its own button's icon size and converted to one pixel format, so image
// equality depends on pixels and not on how Qt stored them.
QImage IconImage(const QAbstractButton* button)
{
    return button->icon().pixmap(button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(MessageBox, SharesTheWindowsColoursAndTheirButtonGlyphs)
{
    TApplication app;
    TForm* form = app.CreateForm<TForm>();
    auto* ok = new TBitBtn(form);
    ok->SetParent(form);
    ok->SetKind(bkOK);
    auto* cancel = new TBitBtn(form);
    cancel->SetParent(form);
    cancel->SetKind(bkCancel);

    const auto box = BuildMessageBox(MessageRequestFromFlags("Delete the record?", "Vellumar", MB_OKCANCEL), nullptr);
    EXPECT_EQ(box->palette().color(QPalette::Window), form->Widget()->palette().color(QPalette::Window));
    // The fixed value is needed besides the comparison with the form, which would also pass if
    // both had the same wrong colour.
    EXPECT_EQ(box->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(box->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));

    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    const QAbstractButton* boxOk = box->button(QMessageBox::Ok);
    const QAbstractButton* boxCancel = box->button(QMessageBox::Cancel);
    // These stop the test early, because IconImage dereferences the buttons.
    ASSERT_NE(boxOk, nullptr);
    ASSERT_NE(boxCancel, nullptr);
    EXPECT_EQ(IconImage(boxOk), IconImage(static_cast<QAbstractButton*>(ok->Widget())));
    EXPECT_EQ(IconImage(boxCancel), IconImage(static_cast<QAbstractButton*>(cancel->Widget())));
    EXPECT_EQ(box->defaultButton(), boxOk);
}
