#pragma once

// The toggle state of the keyboard's lock keys, read from the X server's keyboard indicators
// by name. Scroll Lock, whose indicator the usual keyboard maps never light, falls back to the
// key's own lock state: every press of it on the display since the first question toggles it.
// Without an X display, and when the program's windows are not on X11, every lock reads off.
enum TLockKey
{
    lkNumLock = 1,
    lkCapsLock = 2,
    lkScrollLock = 4
};

bool LockKeyOn(TLockKey key);
// The sum of the TLockKey values of the locks that are on.
int LockKeyState();
