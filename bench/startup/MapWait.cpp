// Waits for a top-level window whose title holds TEXT to be mapped and prints the moment it
// was, in seconds since the epoch (the clock `date +%s.%N` reads). `measure --exact` starts it
// before the program it times: it prints "ready" once it listens, so its own start-up is not
// timed, and it tells the moment itself instead of being asked every few milliseconds.
//
//   map_wait TEXT
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

bool TitleHolds(Display* display, Window window, const char* text)
{
    for (const Atom property : {XInternAtom(display, "_NET_WM_NAME", False), XA_WM_NAME}) {
        XTextProperty title{};
        if (XGetTextProperty(display, window, &title, property) && title.value) {
            const bool holds = std::strstr(reinterpret_cast<const char*>(title.value), text) != nullptr;
            XFree(title.value);
            if (holds) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_wait TEXT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_wait: no display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && TitleHolds(display, event.xmap.window, argv[1])) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            return 0;
        }
    }
}
