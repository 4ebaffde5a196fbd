// The About window as the user sees it.
#include "forms/About.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Memo.h"

#include "support/ApplicationTest.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using WindowsTest = testsupport::ApplicationTest;

// ShowModal blocks until the window closes, so the answer is registered beforehand and runs while
// the window is open. It writes to locals of the test, which outlive the call.
TEST_F(WindowsTest, AboutShowsItsTextInOrderAndOkClosesWithOk)
{
    TForm* shown = nullptr;
    bool okFocused = false;
    script.AnswerModal([&](TForm& form) {
        shown = &form;
        auto& about = static_cast<TAboutForm&>(form);
        okFocused = about.ActiveControl() == about.BitBtn1;
        about.BitBtn1->Click();
        // The handler itself returns mrNone, so the mrOk checked below has to come from the click
        // on the button.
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

    // Shows that the handler ran, and for this very window, which its unchecked cast to TAboutForm
    // relies on.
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
    // Starting at -1 lets the first part stand at index 0. A missing part gives -1, which is never
    // greater than the previous position and so fails as well.
    int last = -1;
    for (const char* part : parts) {
        const int at = text.indexOf(QString::fromLatin1(part));
        EXPECT_GT(at, last) << part;
        last = at;
    }
}

} // namespace
