// The wait window as the user sees it.
#include "forms/Wait.h"
#include "toolkit/Image.h"

#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using WindowsTest = testsupport::ApplicationTest;

TEST_F(WindowsTest, WaitWindowIsCentredOnTheMainWindowEvenOffTheScreen)
{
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
        testsupport::Pump();
        auto wait = std::make_unique<TWaitForm>(mainForm);
        wait->Show();
        testsupport::Pump();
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

} // namespace
