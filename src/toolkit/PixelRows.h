#pragma once

// Pictures given as pixel rows (the lines of an XPM image, one character per pixel) are the
// description of the program's glyphs, and on a screen of more device pixels they are drawn
// from it as the shapes the rows stand for: every run of pixels a rectangle, so bars and
// crosses stay square and sharp, and a staircase of one-pixel steps the straight diagonal it
// approximates.
#include "system/String.h"

#include <span>
#include <string>
#include <vector>

// The rows drawn at `ratio` device pixels to each pixel, as XPM lines (ceil(width * ratio)
// by ceil(height * ratio)); at ratio 1 the lines themselves. Empty when the lines are not
// an XPM image of one character per pixel.
std::vector<std::string> DrawPixelRows(std::span<const char* const> xpmLines, double ratio);

// Registers the rows as a picture drawn for every screen by DrawPixelRows (see
// RegisterDrawnBitmapResource). Answers false when they are no image.
bool RegisterPixelRowsResource(const String& name, std::span<const char* const> xpmLines);
