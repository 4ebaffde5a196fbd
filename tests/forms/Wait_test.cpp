// The wait window as the user sees it.
#include "MainWindowFixture.h"

#include "data/Query.h"
#include "forms/Wait.h"
#include "toolkit/Label.h"
#include "toolkit/Image.h"

#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <memory>
#include <utility>
#include <vector>

namespace {

TWaitForm* WaitWindowOf(TComponent* owner)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        if (auto* wait = dynamic_cast<TWaitForm*>(owner->Components(i))) {
            return wait;
        }
    }
    return nullptr;
}

// Dark pixels, as the black text of a label leaves them, within a label's bounds on the screen.
int TextPixels(const QImage& screen, const TRect& label)
{
    int dark = 0;
    for (int y = label.Top; y < label.Bottom; ++y) {
        for (int x = label.Left; x < label.Right; ++x) {
            if (x < screen.width() && y < screen.height() && qGray(screen.pixel(x, y)) < 64) {
                ++dark;
            }
        }
    }
    return dark;
}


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

using WaitWhileQueryTest = programtest::MainWindowTest;

TEST_F(WaitWhileQueryTest, WaitWindowIsOnTheScreenWithItsTextsWhileTheQueryRuns)
{
    QImage shown;
    // The wait window is gone once the query has run: its labels' texts and places are kept.
    std::vector<std::pair<String, TRect>> labels;
    m_form->CategoryQuery->BeforeOpen = [&](TDataSet*) {
        TWaitForm* wait = WaitWindowOf(m_form);
        ASSERT_NE(wait, nullptr);
        for (const TLabel* label : {wait->Label1, wait->Label2}) {
            labels.emplace_back(label->Caption(), label->BoundsRect());
        }
        // What the window system holds of the window now, while the message loop is held up.
        shown = QGuiApplication::primaryScreen()->grabWindow(wait->Widget()->winId()).toImage();
    };
    Pick("SQL");
    ASSERT_FALSE(shown.isNull());
    // Labels lie on the panel that fills the window, inside its two-pixel border.
    ASSERT_EQ(labels.size(), 2u);
    for (const auto& [caption, place] : labels) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_GT(TextPixels(shown, place), 20);
    }
}

} // namespace
