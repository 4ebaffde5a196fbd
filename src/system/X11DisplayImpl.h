#pragma once

// System-private: one connection to the X server for the lock-key states and the bell, opened
// on first use and kept for the program's life; null when there is no X display (a console)
// and whenever the program's windows are not on X11 (Wayland, the offscreen platform).
struct _XDisplay;

_XDisplay* SharedX11Display();
