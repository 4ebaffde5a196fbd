#pragma once

// An Xvfb of the test program's own on a free display, with no window manager, and what the
// X server itself says about the order of its windows.
#include <string>

#include <sys/types.h>

class BareXServer
{
public:
    // False where no Xvfb can be started.
    bool Start();
    void Stop();
    const std::string& DisplayName() const { return m_display; }

    // The window's place among the root window's children, bottom first; -1 if not there.
    int StackingIndex(unsigned long window) const;

private:
    pid_t m_pid{-1};
    std::string m_display;
};
