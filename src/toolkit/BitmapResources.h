#pragma once

// The program's named pictures. Upper layers register each picture once at start-up as the
// lines of an XPM image (header line, colour lines, pixel rows), so no image library is needed
// above the toolkit; TBitmap::LoadFromResourceName finds them by name without regard to case.
#include "system/String.h"

#include <span>

// Registers or replaces a picture. Answers false (and registers nothing) when the lines do not
// form a valid XPM image.
bool RegisterBitmapResource(const String& name, std::span<const char* const> xpmLines);
bool BitmapResourceExists(const String& name);
