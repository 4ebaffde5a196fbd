#pragma once

// Toolkit-private: the controls as Qt accessibility interfaces, so the desktop's
// accessibility bus (AT-SPI) and screen readers see roles and names instead of bare widgets.
#include "system/String.h"

class TControl;

// Registers the interfaces with Qt once; every control's constructor calls it.
void InstallAccessibleControls();
// Puts the accessible name of the control and of its children on their widgets, for controls
// built on a ready-made Qt widget (an edit), whose own Qt interface reads it from there. Runs
// whenever a caption, a hint or a parent changes; a widget whose interface Qt has not asked for
// yet gets its name when Qt asks.
void SyncAccessibleName(const TControl& control);
// A caption as it reads aloud: '&' hotkey prefixes out, "&&" as one '&'.
String StripHotkey(const String& caption);
