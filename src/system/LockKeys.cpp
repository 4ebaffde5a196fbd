#include "system/LockKeys.h"

#include "system/X11DisplayImpl.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <initializer_list>

namespace {

const char* IndicatorName(TLockKey key)
{
    switch (key) {
    case lkNumLock:
        return "Num Lock";
    case lkCapsLock:
        return "Caps Lock";
    case lkScrollLock:
        return "Scroll Lock";
    }
    return "";
}

} // namespace

bool LockKeyOn(TLockKey key)
{
    Display* display = SharedX11Display();
    if (!display) {
        return false;
    }
    // Indicators are looked up by name: their positions differ between keyboard maps.
    const Atom atom = XInternAtom(display, IndicatorName(key), True);
    if (atom == None) {
        return false;
    }
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
        return false;
    }
    return on == True;
}

int LockKeyState()
{
    int state = 0;
    for (TLockKey key : {lkNumLock, lkCapsLock, lkScrollLock}) {
        if (LockKeyOn(key)) {
            state += key;
        }
    }
    return state;
}
