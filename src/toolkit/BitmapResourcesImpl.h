#pragma once

// Toolkit-private: the registered pictures as Qt images.
#include "system/String.h"

#include <QImage>

#include <optional>

std::optional<QImage> FindBitmapResource(const String& name);

// Bitmaps are opaque, and a glyph's transparent colour is its bottom-left pixel. A picture's
// see-through pixels ("None" in XPM, alpha in PNG) take that colour, or, when the bottom-left
// pixel is itself see-through, a colour the picture does not use, so they stay transparent in
// glyphs and no colour of the picture (black included) is lost with them.
QImage ToOpaqueBitmapImage(const QImage& picture);
