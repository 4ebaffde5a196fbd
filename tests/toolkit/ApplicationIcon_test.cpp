// The program's icon on every window, and the desktop entry a Wayland compositor looks for.
#include "toolkit/Application.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An XPM picture: 2 wide, 2 high, 2 colours, 1 character per pixel. The rows "rb" and "br" put red
// at (0, 0) and blue at (1, 0).
constexpr const char* kSquare[] = {"2 2 2 1", "r c #FF0000", "b c #0000FF", "rb", "br"};

TEST(ApplicationIcon, EveryWindowCarriesTheRegisteredPicture)
{
    TApplication app;
    ASSERT_TRUE(RegisterBitmapResource("TEST_ICON", kSquare));
    app.SetIcon("no such picture");
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "an unknown name changes nothing";
    // Registered in capitals and asked for in lower case, so the lookup must ignore case.
    app.SetIcon("test_icon");
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    const QImage icon = QApplication::windowIcon().pixmap(2, 2).toImage();
    // The mask drops the alpha byte: opaque red 0xFFFF0000 becomes 0xFF0000.
    EXPECT_EQ(icon.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(icon.pixel(1, 0) & 0xFFFFFFu, 0x0000FFu);

    auto form = std::make_unique<TForm>(nullptr);
    // The form is given no icon itself, so it must pick up the application's.
    form->Show();
    EXPECT_FALSE(form->Widget()->windowIcon().isNull());

    app.SetDesktopFileName("org.example.Vellumar");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Vellumar");
}

} // namespace
