// The application object: the default exception handler, the loop, the program file, cursors.
#include "support/Input.h"
#include "support/Printers.h"
#include "support/XvfbServer.h"

#include "system/Beep.h"
#include "system/LockKeys.h"
#include "toolkit/Application.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testsupport;

// RunGuarded has to catch whatever a case throws, even a plain int, and turn it into one error
// box; Abort is the exception that leaves no box. The second half swaps the box for an OnException
// handler.
TEST(Application, DefaultHandlerShowsEachKindOfErrorAndStaysSilentOnAbort)
{
    TApplication app;
    app.SetTitle("Vellumar");
    TDialogScript script;
    struct Case
    {
        std::function<void()> raise;
        const char* shown; // nullptr: nothing shown
    };
    const Case cases[] = {
        {[] { throw EConvertError("'x' is not a valid date"); }, "'x' is not a valid date"},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
        {[] { throw std::bad_alloc(); }, "Out of memory"},
        {[] { throw 42; }, "Unknown error"},
        {[] { Abort(); }, nullptr},
    };
    for (const Case& c : cases) {
        // Without this the boxes of earlier cases would add up and the count of one would fail.
        script.Clear();
        RunGuarded(c.raise);
        if (c.shown) {
            ASSERT_EQ(script.Boxes().size(), 1u);
            EXPECT_EQ(script.Boxes()[0].Request.Text, c.shown);
            EXPECT_EQ(script.Boxes()[0].Request.Icon, miError);
            EXPECT_EQ(script.Boxes()[0].Request.Title, "Vellumar");
        } else {
            EXPECT_TRUE(script.Boxes().empty());
        }
    }

    // An OnException handler replaces the box; one that fails itself does not escape.
    script.Clear();
    String seen;
    app.OnException = [&](TObject*, const Exception& e) {
        seen = e.Message();
        // Thrown after the message is stored, so the test can tell that the handler ran and that
        // its own failure neither left RunGuarded nor opened a box.
        throw std::runtime_error("handler broke");
    };
    RunGuarded([] { throw ERangeError("Range check error"); });
    EXPECT_EQ(seen, "Range check error");
    EXPECT_TRUE(script.Boxes().empty());
}

TEST(Application, WithoutAnApplicationObjectTheGuardStillReportsInAnErrorBox)
{
    // Holds only if application objects from earlier tests have cleared the global pointer. The
    // title then falls back to "Error", as there is no application title to show.
    ASSERT_EQ(Application, nullptr);
    TDialogScript script;
    RunGuarded([] { throw EInvalidOperation("Cannot focus a disabled or invisible window"); });
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Title, "Error");
}

TEST(Application, TerminateEndsRunAndTheModalLoopsInsideIt)
{
    TApplication app;
    TForm* main = app.CreateForm<TForm>();
    auto* dialog = new TForm(main);
    TDialogScript script;
    // One answer for each of the two ShowModal calls below; kRunModalLoop asks for a real loop in
    // place of a ready result.
    script.AnswerModal([](TForm&) { return TDialogScript::kRunModalLoop; });
    script.AnswerModal([](TForm&) { return TDialogScript::kRunModalLoop; });
    // A real modal loop runs inside the main loop: a result set later ends it, and so does
    // Terminate.
    TModalResult first = mrNone;
    TModalResult result = mrNone;
    main->OnShow = [&](TObject*) {
        // The zero timer lets OnShow return first, so the modal loops start from inside the
        // running main loop and not from within the show.
        QTimer::singleShot(0, [&] {
            // Armed before ShowModal because that call blocks; the timer then fires inside the
            // modal loop and ends it with mrRetry.
            QTimer::singleShot(10, [&] { dialog->SetModalResult(mrRetry); });
            first = dialog->ShowModal();
            // Armed only once the first dialog has closed, so Terminate strikes during the second
            // loop. That loop ends with mrCancel, ShowModal returns, and Run can finish as well.
            QTimer::singleShot(10, [&] { app.Terminate(); });
            result = dialog->ShowModal();
        });
    };
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(first, mrRetry);
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(dialog->Visible());
}

TEST(Application, ProgramFileAndScreenCursor)
{
    TApplication app;
    EXPECT_TRUE(QFileInfo(app.ExeName()).isAbsolute());
    // No title has been set here, so it defaults to the program's file name without its extension.
    EXPECT_EQ(QFileInfo(app.ExeName()).completeBaseName(), app.Title());

    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The arrow must replace the hourglass and not stack on top of it: Qt keeps override cursors
    // on a stack, and a single crDefault has to leave none behind.
    Screen->SetCursor(crArrow);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_GT(Screen->Width(), 0);
}

namespace {

// The program's icon on every window, and the desktop entry a Wayland compositor looks for.
constexpr const char* kSquare[] = {"2 2 2 1", "r c #FF0000", "b c #0000FF", "rb", "br"};

TEST(Application, EveryWindowCarriesTheIconPicture)
{
    TApplication app;
    ASSERT_TRUE(RegisterBitmapResource("TEST_ICON", kSquare));
    app.SetIcon("no such picture");
    // Checked before a known name is set, while there is no icon yet.
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "an unknown name changes nothing";
    app.SetIcon("test_icon");
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    const QImage icon = QApplication::windowIcon().pixmap(2, 2).toImage();
    EXPECT_EQ(icon.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(icon.pixel(1, 0) & 0xFFFFFFu, 0x0000FFu);

    auto form = std::make_unique<TForm>(nullptr);
    form->Show();
    EXPECT_FALSE(form->Widget()->windowIcon().isNull());

    // A drawn picture comes drawn at twice its size too, not blown up.
    ASSERT_TRUE(RegisterDrawnBitmapResource("TEST_DRAWN_ICON", [](double ratio) {
        // At ratio 1 this yields a 2 by 2 picture all in red, at ratio 2 the header "4 4 2 1" and
        // four rows of "bbbb", all blue. The colour thus tells which drawing a pixmap came from:
        // enlarging the small one would give red at 4 by 4.
        const std::string side = std::to_string(int(2 * ratio));
        std::vector<std::string> lines{side + " " + side + " 2 1", "r c #FF0000", "b c #0000FF"};
        for (int row = 0; row < int(2 * ratio); ++row) {
            lines.push_back(std::string(size_t(2 * ratio), ratio == 1.0 ? 'r' : 'b'));
        }
        return lines;
    }));
    app.SetIcon("test_drawn_icon");
    const QIcon drawn = QApplication::windowIcon();
    EXPECT_EQ(drawn.availableSizes(), (QList<QSize>{QSize(2, 2), QSize(4, 4)}));
    EXPECT_EQ(drawn.pixmap(2, 2).toImage().pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
    const QImage finer = drawn.pixmap(4, 4).toImage();
    EXPECT_EQ(finer.size(), QSize(4, 4));
    EXPECT_EQ(finer.pixel(3, 3) & 0xFFFFFFu, 0x0000FFu) << "drawn for the size, not the small one enlarged";
    // A size between the two drawings is still delivered as asked.
    EXPECT_EQ(drawn.pixmap(3, 3).size(), QSize(3, 3));
    auto second = std::make_unique<TForm>(nullptr);
    second->Show();
    // A form made after the change gets the new icon. The sizes stand in for the icon itself,
    // since QIcon has no equality operator.
    EXPECT_EQ(second->Widget()->windowIcon().availableSizes(), drawn.availableSizes());

    app.SetDesktopFileName("org.example.Vellumar");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Vellumar");
}

// The system services that have an X11 side stay off it while the windows are elsewhere: this
// program runs on Qt's offscreen platform, with an X server at hand that DISPLAY names.
TEST(Application, WindowsOffX11NeverReadTheXServersLocks)
{
    // On the xcb platform the windows would be on an X server themselves, and reading its locks
    // would be right.
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    if (!XvfbServer::Installed()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XvfbServer server;
    ASSERT_TRUE(server.Running());
    // Both locks are switched on so that the server has something to report. With them off, the
    // expected 0 would also come from code that did ask the server.
    ASSERT_TRUE(server.Press("Caps_Lock"));
    ASSERT_TRUE(server.Press("Scroll_Lock"));
    setenv("DISPLAY", server.Display().c_str(), 1);
    EXPECT_EQ(LockKeyState(), 0) << "the locks of an X server the windows are not on";
    Beep(); // falls back to the terminal, and must not need the X server
    // Later tests in this process would otherwise find DISPLAY naming a server that belongs to
    // this test.
    unsetenv("DISPLAY");
}

} // namespace
