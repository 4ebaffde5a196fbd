#pragma once

// The program's named pictures. Upper layers register each picture once at start-up as the
// lines of an XPM image (header line, colour lines, pixel rows), so no image library is needed
// above the toolkit; TBitmap::LoadFromResourceName finds them by name without regard to case.
#include "system/String.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// Registers or replaces a picture. Answers false (and registers nothing) when the lines do not
// form a valid XPM image.
bool RegisterBitmapResource(const String& name, std::span<const char* const> xpmLines);
bool BitmapResourceExists(const String& name);

// A picture the program draws itself and so can draw for any screen: `draw(ratio)` answers its
// XPM lines at `ratio` device pixels to each logical pixel (its logical size times the ratio,
// rounded up), and at ratio 1 the picture itself. Registered like the others under `name`;
// wherever it is shown on a screen of more pixels, it is drawn anew for that screen rather
// than enlarged. Answers false (and registers nothing) when the ratio-1 lines are not an image.
using PictureDrawing = std::function<std::vector<std::string>(double ratio)>;
bool RegisterDrawnBitmapResource(const String& name, PictureDrawing draw);
