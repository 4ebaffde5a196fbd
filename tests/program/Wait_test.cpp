// The wait window while a category query runs: what the screen shows of it then, not only
// that it is visible.
#include "MainWindowFixture.h"

#include "data/Query.h"
#include "forms/Wait.h"
#include "toolkit/Label.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

using programtest::MainWindowTest;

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
int TextPixels(const QImage& screen, const TLabel& label)
{
    int dark = 0;
    for (int y = label.Top(); y < label.Top() + label.Height(); ++y) {
        for (int x = label.Left(); x < label.Left() + label.Width(); ++x) {
            if (x < screen.width() && y < screen.height() && qGray(screen.pixel(x, y)) < 64) {
                ++dark;
            }
        }
    }
    return dark;
}

} // namespace

TEST_F(MainWindowTest, WaitWindowIsOnTheScreenWithItsTextsWhileTheQueryRuns)
{
    QImage shown;
    TLabel* labels[2]{};
    m_form->CategoryQuery->BeforeOpen = [&](TDataSet*) {
        TWaitForm* wait = WaitWindowOf(m_form);
        ASSERT_NE(wait, nullptr);
        labels[0] = wait->Label1;
        labels[1] = wait->Label2;
        // What the window system holds of the window now, while the message loop is held up.
        shown = QGuiApplication::primaryScreen()->grabWindow(wait->Widget()->winId()).toImage();
    };
    Pick("SQL");
    ASSERT_FALSE(shown.isNull());
    // Labels lie on the panel that fills the window, inside its two-pixel border.
    for (TLabel* label : labels) {
        SCOPED_TRACE(label->Caption().toStdString());
        EXPECT_GT(TextPixels(shown, *label), 20);
    }
}
