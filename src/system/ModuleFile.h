#pragma once

#include "system/String.h"

// Full path of the running program file, with symbolic links resolved; empty only when the
// system will not tell.
String ModuleFileName();

// The old platform kept file names in an OEM code page; here names are already Unicode, so
// the conversion leaves them as they are. Kept so path handling reads as it was designed.
String OemToAnsi(const String& text);
