#pragma once

#include "system/String.h"

// The pictures of the data navigator's buttons, registered with the toolkit's named pictures
// on first use. Answers the picture name of a button by its index in the navigator's order
// (first, prior, next, last, insert, delete, edit, post, cancel, refresh).
String NavigatorGlyphName(int button);
void RegisterNavigatorGlyphs();
