#pragma once

// The system's default beep: the X server's bell, or the terminal bell without a display.
void Beep();
