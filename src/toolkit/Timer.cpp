/*
 * Wraps a QTimer whose timeouts run the virtual Timer method and through it OnTimer; each change
 * of a setting goes through UpdateTimer.
 */
#include "toolkit/Timer.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"

#include <QTimer>

struct TimerPrivate
{
    QTimer timer;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), m_private(std::make_unique<TimerPrivate>())
{
    QObject::connect(&m_private->timer, &QTimer::timeout, [this] {
        RunGuarded([this] { Timer(); });
        FlushDirectPaints();
    });
    UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value)
{
    if (value == m_enabled) {
        return;
    }
    m_enabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(int milliseconds)
{
    if (milliseconds == m_interval) {
        return;
    }
    m_interval = milliseconds;
    UpdateTimer();
}

void TTimer::Timer()
{
    Notify(OnTimer, this);
}

void TTimer::UpdateTimer()
{
    // Stopping first restarts the count. An interval of 0 or less stays stopped, because QTimer
    // would treat 0 as firing continuously.
    m_private->timer.stop();
    if (m_enabled && m_interval > 0) {
        m_private->timer.start(m_interval);
    }
}
