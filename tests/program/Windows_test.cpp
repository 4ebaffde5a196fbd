// The splash, wait and About windows as the user sees them.
#include "ProgramFixture.h"

#include "components/Ctrl3D.h"
#include "forms/About.h"
#include "forms/Splash.h"
#include "forms/Wait.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Gauge.h"
#include "toolkit/Image.h"
#include "toolkit/Memo.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Screen.h"
#include "toolkit/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Members are destroyed in reverse order, so the script goes before the application it was set up
// after.
struct WindowsTest : testing::Test
{
    TApplication app;
    TDialogScript script;
};

TEST_F(WindowsTest, WaitWindowIsCentredOnTheMainWindowEvenOffTheScreen)
{
    // For the second case the expected left edge is 661 / 2 - 301 = 29, less half the wait
    // window's width. With at least 248 pixels of width that is -95 or lower, so a position
    // clamped to the screen would fail.
    struct Case
    {
        int left, top, width, height;
    };
    // Odd sizes and negative positions: "div" truncates toward zero.
    const Case cases[] = {{100, 80, 640, 480}, {-301, -151, 661, 477}, {900, 700, 601, 401}};
    auto* mainForm = app.CreateForm<TForm>();
    mainForm->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        mainForm->SetBounds(c.left, c.top, c.width, c.height);
        toolkittest::Pump();
        // A new wait window is made for each case, after the main form has moved and its messages
        // have run, because the expected position is worked out from the main form's current
        // bounds.
        auto wait = std::make_unique<TWaitForm>(mainForm);
        wait->Show();
        toolkittest::Pump();
        EXPECT_EQ(wait->Left(), mainForm->Width() / 2 + mainForm->Left() - wait->Width() / 2);
        EXPECT_EQ(wait->Top(), mainForm->Height() / 2 + mainForm->Top() - wait->Height() / 2);
        EXPECT_EQ(wait->ClientWidth(), 248);
        EXPECT_EQ(wait->ClientHeight(), 83);
        // The logo fills the space beside the texts, stretched.
        EXPECT_EQ(wait->Image1->Width(), 81);
        EXPECT_EQ(wait->Image1->Height(), 75);
        wait->Hide();
    }
}

TEST_F(WindowsTest, SplashIsCentredWithItsGaugeAtZero)
{
    // Constructed directly instead of through CreateForm, which lets the last check find that the
    // application has no main form.
    TSplashScreen splash(&app);
    splash.Show();
    toolkittest::Pump();
    EXPECT_EQ(splash.ClientWidth(), 501);
    EXPECT_EQ(splash.ClientHeight(), 132);
    EXPECT_EQ(splash.Left(), (Screen->Width() - splash.Width()) / 2);
    EXPECT_EQ(splash.Top(), (Screen->Height() - splash.Height()) / 2);
    EXPECT_EQ(splash.FormStyle(), fsStayOnTop);
    EXPECT_EQ(splash.Gauge1->Progress(), 0);
    EXPECT_EQ(splash.Gauge1->MinValue(), 0);
    EXPECT_EQ(splash.Gauge1->MaxValue(), 100);
    EXPECT_EQ(splash.Label3D1->TextStyle(), tsRaised);
    EXPECT_EQ(splash.Label3D1->Caption(), "Questions and Answers");
    // The logo is our picture, not an empty one, and no other window became the main one.
    EXPECT_EQ(splash.Image1->Picture().Width(), 136);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(WindowsTest, AboutShowsItsTextInOrderAndOkClosesWithOk)
{
    TForm* shown = nullptr;
    bool okFocused = false;
    // The handler runs inside ShowModal below and writes to this test's locals by reference. It
    // returns mrNone, so the mrOk expected later has to come from the click on the button. The
    // cast holds because the About window is the only form this test shows modally.
    script.AnswerModal([&](TForm& form) {
        shown = &form;
        auto& about = static_cast<TAboutForm&>(form);
        okFocused = about.ActiveControl() == about.BitBtn1;
        about.BitBtn1->Click();
        return mrNone;
    });
    auto about = std::make_unique<TAboutForm>(&app);
    EXPECT_EQ(about->Caption(), "About Vellumar 1.6a");
    EXPECT_EQ(about->ClientWidth(), 429);
    EXPECT_EQ(about->ClientHeight(), 298);
    EXPECT_EQ(about->Left(), 200);
    EXPECT_EQ(about->Top(), 97);
    EXPECT_TRUE(about->Memo1->ReadOnly());
    EXPECT_FALSE(about->Memo1->TabStop());

    const TModalResult result = about->ShowModal();

    EXPECT_EQ(shown, about.get());
    EXPECT_TRUE(okFocused);
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(about->Visible());

    // Title, what it shows, source, terms for private then commercial use, disclaimer,
    // suggestions, contact: in that order.
    const String text = about->Memo1->Text();
    const char* parts[] = {"version 1.6a, by Brannoch",
                           "qa.db",
                           "answers were worked out",
                           "Private programmers",
                           "Commercial",
                           "without warranty",
                           "Suggestions",
                           "Contact:"};
    // Starting at -1 makes a missing part fail as well, since indexOf then returns -1 and -1 is
    // not greater than -1. After a miss the mark is back at -1, so the next part only has to be
    // present.
    int last = -1;
    for (const char* part : parts) {
        // The search starts at the beginning of the text each time, so the first occurrence
        // counts: a part whose words also appear earlier would break the order.
        const int at = text.indexOf(QString::fromLatin1(part));
        EXPECT_GT(at, last) << part;
        last = at;
    }
}

} // namespace
