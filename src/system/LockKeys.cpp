#include "system/LockKeys.h"

#include "system/X11DisplayImpl.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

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

struct Indicator
{
    bool found{false};
    bool on{false};
    // Something in the keyboard map can light it: a modifier it follows that some key
    // actually sets, a keyboard group, or a control.
    bool driven{false};
};

Indicator ReadIndicator(Display* display, TLockKey key)
{
    Indicator indicator;
    // Indicators are looked up by name: their positions differ between keyboard maps.
    const Atom atom = XInternAtom(display, IndicatorName(key), True);
    if (atom == None) {
        return indicator;
    }
    Bool on = False;
    XkbIndicatorMapRec map{};
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, &map, nullptr)) {
        return indicator;
    }
    indicator.found = true;
    indicator.on = on == True;
    indicator.driven = (map.which_mods && map.mods.mask) || (map.which_groups && map.groups) || map.ctrls;
    return indicator;
}

// Scroll Lock locks no modifier in the usual keyboard maps: its key's lock action names the
// modifiers mapped to that key, and none is, so its indicator never lights (on Xvfb, and on
// most real servers). The key's own lock state is then kept here, as the platform kept it for
// every lock key: each press of the key, in whatever window, toggles it. The presses come as
// raw key events of the X input extension, which reach the root window whatever has the focus.
class KeyLockTracker
{
public:
    // The lock state of Scroll Lock on `display`, starting from its indicator when first asked.
    bool On(Display* display, bool indicatorOn)
    {
        if (display != m_display) {
            Start(display, indicatorOn);
        }
        Drain();
        return m_on;
    }

private:
    void Start(Display* display, bool indicatorOn)
    {
        m_display = display;
        m_on = indicatorOn;
        m_listening = false;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 0;
        if (!XQueryExtension(display, "XInputExtension", &m_opcode, &event, &error) ||
            XIQueryVersion(display, &major, &minor) != Success) {
            return;
        }
        m_keycode = XKeysymToKeycode(display, XK_Scroll_Lock);
        if (m_keycode == 0) {
            return;
        }
        unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(mask, XI_RawKeyPress);
        XIEventMask eventMask{XIAllDevices, static_cast<int>(sizeof mask), mask};
        m_listening = XISelectEvents(display, DefaultRootWindow(display), &eventMask, 1) == Success;
        XSync(display, False);
    }

    void Drain()
    {
        if (!m_listening) {
            return;
        }
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != m_opcode ||
                !XGetEventData(m_display, &cookie)) {
                continue;
            }
            if (cookie.evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
                // A slave and its master keyboard both report the press; count it once.
                if (raw->detail == m_keycode && !(raw->flags & XIKeyRepeat) && raw->deviceid == raw->sourceid) {
                    m_on = !m_on;
                }
            }
            XFreeEventData(m_display, &cookie);
        }
    }

    Display* m_display{nullptr};
    bool m_listening{false};
    bool m_on{false};
    int m_opcode{0};
    KeyCode m_keycode{0};
};

KeyLockTracker& ScrollLockTracker()
{
    static KeyLockTracker tracker;
    return tracker;
}

} // namespace

bool LockKeyOn(TLockKey key)
{
    Display* display = SharedX11Display();
    if (!display) {
        return false;
    }
    const Indicator indicator = ReadIndicator(display, key);
    if (key == lkScrollLock && !indicator.driven) {
        return ScrollLockTracker().On(display, indicator.on);
    }
    return indicator.on;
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
