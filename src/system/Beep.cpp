/*
 * Rings the X bell and flushes it out of Xlib's buffer, or writes BEL to a terminal's stderr.
 */
#include "system/Beep.h"

#include "system/X11DisplayImpl.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

void Beep()
{
    if (Display* display = SharedX11Display()) {
        XBell(display, 0);
        XFlush(display);
        return;
    }
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}
