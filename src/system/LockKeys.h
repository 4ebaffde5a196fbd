#pragma once

// The toggle state of the keyboard's lock keys, read from the X server's keyboard indicators.
// Without an X display every lock reads as off.
enum TLockKey
{
    lkNumLock = 1,
    lkCapsLock = 2,
    lkScrollLock = 4
};

bool LockKeyOn(TLockKey key);
// The sum of the TLockKey values of the locks that are on.
int LockKeyState();
