#pragma once

// Toolkit-private: the registered pictures as Qt images.
#include "system/String.h"

#include <QImage>
#include <QRect>

#include <future>
#include <optional>

std::optional<QImage> FindBitmapResource(const String& name);

// The counts of an XPM picture's first line, "width height colours 1": one character a pixel,
// sides of 1 to 4096 pixels and 1 to 256 colours. Nothing for any other first line.
struct XpmHeader
{
    int Width{0};
    int Height{0};
    int Colours{0};
};
std::optional<XpmHeader> ReadXpmHeader(const char* line);

// The logical rectangle `part` of `picture` at `ratio`, DevicePixels(part.size(), ratio) large,
// when `picture` is an unchanged copy of a drawn picture (RegisterDrawnBitmapResource): drawn
// for that ratio. Nothing for any other picture, and nothing at ratio 1.
std::optional<QImage> DrawnPictureAt(const QImage& picture, const QRect& part, qreal ratio);
// The whole of a drawn picture at `ratio`, drawn on a worker thread: the answer can be waited
// for at once. Nothing where DrawnPictureAt answers nothing.
std::optional<std::shared_future<std::optional<QImage>>> DrawnPictureLater(const QImage& picture, qreal ratio);
// The same, and for any other picture its pixels brought up by UpscalePicture.
QImage PictureAtRatio(const QImage& picture, const QRect& part, qreal ratio);

// Bitmaps are opaque, and a glyph's transparent colour is its bottom-left pixel. A picture's
// see-through pixels ("None" in XPM, alpha in PNG) take that colour, or, when the bottom-left
// pixel is itself see-through, a colour the picture does not use, so they stay transparent in
// glyphs and no colour of the picture (black included) is lost with them.
QImage ToOpaqueBitmapImage(const QImage& picture);
