// Forms on a bare X server: the window a dialog was opened from gets the activation and its
// control the focus back when the dialog goes, and a dialog stays above the window it belongs
// to when that one is brought to the front. Nobody but the toolkit orders the windows here.
#include "toolkit/Application.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include "BareXServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

BareXServer g_server;
bool g_serverUp = false;

struct BareXFormTest : ::testing::Test
{
    static void SetUpTestSuite()
    {
        g_serverUp = g_server.Start();
        if (g_serverUp) {
            setenv("DISPLAY", g_server.DisplayName().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
    }
    static void TearDownTestSuite() { g_server.Stop(); }

    void SetUp() override
    {
        if (!g_serverUp) {
            GTEST_SKIP() << "no Xvfb to run a bare X server";
        }
    }

    // Handles events until `done` or two seconds have passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(2000);
        while (!done() && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    static int StackingIndex(const QWidget* window)
    {
        return g_server.StackingIndex(static_cast<unsigned long>(window->winId()));
    }
};

TEdit* AddEdit(TForm* form, int top)
{
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, top, 120, 22);
    return edit;
}

} // namespace

TEST_F(BareXFormTest, DialogStaysAboveItsWindowAndHandsTheFocusBackWhenItGoes)
{
    TApplication app;
    TForm* mainForm = app.CreateForm<TForm>();
    mainForm->SetBounds(50, 50, 400, 300);
    AddEdit(mainForm, 10);
    TEdit* second = AddEdit(mainForm, 40);
    mainForm->Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == mainForm->Widget(); }));
    second->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == second->Widget(); }));

    auto* dialog = new TForm(mainForm);
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(100, 100, 200, 120);
    TEdit* inside = AddEdit(dialog, 10);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == dialog->Widget(); }));
    inside->SetFocus();

    // The window it belongs to comes to the front, as moving the focus there does: the dialog
    // stays above it.
    mainForm->BringToFront();
    PumpUntil([&] { return QApplication::activeWindow() == mainForm->Widget(); });
    EXPECT_GT(StackingIndex(dialog->Widget()), StackingIndex(mainForm->Widget()));

    dialog->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == dialog->Widget(); }));
    dialog->Hide();
    EXPECT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == mainForm->Widget(); }));
    EXPECT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == second->Widget(); }));
    delete dialog;
}
