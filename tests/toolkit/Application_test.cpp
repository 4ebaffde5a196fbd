// The application object: the default exception handler, the loop, the program file, cursors.
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace testsupport;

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
        throw std::runtime_error("handler broke");
    };
    RunGuarded([] { throw ERangeError("Range check error"); });
    EXPECT_EQ(seen, "Range check error");
    EXPECT_TRUE(script.Boxes().empty());
}

TEST(Application, WithoutAnApplicationObjectTheGuardStillReportsInAnErrorBox)
{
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
    script.AnswerModal([](TForm&) { return TDialogScript::kRunModalLoop; });
    script.AnswerModal([](TForm&) { return TDialogScript::kRunModalLoop; });
    // A real modal loop runs inside the main loop: a result set later ends it, and so does
    // Terminate.
    TModalResult first = mrNone;
    TModalResult result = mrNone;
    main->OnShow = [&](TObject*) {
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(10, [&] { dialog->SetModalResult(mrRetry); });
            first = dialog->ShowModal();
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
    EXPECT_EQ(QFileInfo(app.ExeName()).completeBaseName(), app.Title());

    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crArrow);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_GT(Screen->Width(), 0);
}
