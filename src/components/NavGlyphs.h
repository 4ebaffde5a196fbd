#pragma once

#include "system/String.h"

// The extended navigator's button pictures, drawn for this program and registered with the
// toolkit's named pictures under DBX_FIRST ... DBX_GOTO. Each picture is a strip of two
// images, the normal one and, to its right, the disabled one.
void RegisterNavGlyphs();

// "FIRST", "RW", ... "GOTO" for the button kinds in the bar's order; empty outside 0..13.
String NavGlyphKindName(int kind);
