#pragma once

#include "toolkit/Component.h"

#include <memory>

struct TimerPrivate;

// A message-loop timer: OnTimer runs every Interval milliseconds while Enabled and Interval is
// not 0 (a tick without a handler does nothing). Changing Interval or Enabled restarts the count.
class TTimer : public TComponent
{
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    int Interval() const { return m_interval; }
    void SetInterval(int milliseconds);
    TNotifyEvent OnTimer;

protected:
    virtual void Timer();

private:
    void UpdateTimer();

    std::unique_ptr<TimerPrivate> m_private;
    bool m_enabled{true};
    int m_interval{1000};
};
