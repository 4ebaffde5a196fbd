// The message-loop timer component.
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Timer.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Runs the message loop for at least the given wall-clock time, sleeping briefly between rounds so
// that the wait does not spin.
void PumpFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        Pump();
        QThread::msleep(2);
    }
}

} // namespace

TEST(Timer, TicksWhileEnabledAndAnExceptionInTheHandlerDoesNotStopIt)
{
    TApplication app;
    TDialogScript script;
    auto* timer = new TTimer(&app);
    int ticks = 0;
    timer->SetInterval(10);
    timer->OnTimer = [&](TObject*) {
        ++ticks;
        // The count rises before the throw, so the failed tick counts as the first of the three.
        if (ticks == 1) {
            throw Exception("first tick failed");
        }
        if (ticks == 3) {
            timer->SetEnabled(false);
        }
    };
    // At 10 ms there is time for far more than three ticks, so stopping at 3 shows that disabling
    // from inside the handler works.
    PumpFor(200);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(script.Boxes().size(), 1u);

    timer->SetEnabled(true);
    timer->SetInterval(0); // no interval, no ticks
    PumpFor(40);
    EXPECT_EQ(ticks, 3);
}
