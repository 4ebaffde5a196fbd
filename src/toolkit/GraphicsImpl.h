#pragma once

// Toolkit-private: how colours and fonts become Qt objects. Never included above the toolkit.
#include "toolkit/Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QSize>

class QPainter;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The system colours as a Qt palette, so what Qt draws itself (menus, message boxes, grid and
// list highlights) shares one scheme with the controls. Active and inactive windows look the
// same, as on the platform.
QPalette SystemColorPalette();

// The Qt font for a TFont: the platform's family names mapped to the installed metric-alike
// families ("MS Sans Serif" and "Arial" to Liberation Sans, ...), the pixel height taken as the
// character height (negative Height) or the cell height (positive Height).
QFont ToQFont(const TFont& font);
// The installed family that a TFont of the default name is drawn in.
QString DefaultFontFamily();
// Name, size, style and colour of a font the user chose in a Qt dialog.
void AssignQFont(TFont& font, const QFont& qfont, const QColor& color);

// Painting into an image that is later copied onto a device: the image's size in device
// pixels, an image of a logical size at a pixel ratio, and a painter set up as the device's own
// (font, pen, brush, background, direction, hints) so the copy shows what painting there would.
QSize DevicePixels(const QSize& size, qreal ratio);
QImage DeviceImage(const QSize& size, qreal ratio);
void PaintLike(QPainter& into, const QPainter& like);
// A picture drawn for one pixel per logical pixel, brought to `deviceSize` for a screen with
// more: twice the size by the pixel-art rule that rounds staircase edges (Scale2x) instead of
// doubling every pixel, other sizes from that (or from the picture) by nearest pixel, so
// colours stay exact and masks stay masks.
QImage UpscalePicture(const QImage& picture, const QSize& deviceSize);
// A one-pixel line given as a logical rectangle one pixel high (or wide), filled so that it
// is equally thick wherever it lies: at a ratio like 1.5 a plain fill would come out one or
// two device pixels thick by its position. Elsewhere it is the plain fill.
void FillHairline(QPainter& painter, const QRect& line, const QColor& color);
