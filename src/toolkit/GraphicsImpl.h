#pragma once

// Toolkit-private: how colours and fonts become Qt objects. Never included above the toolkit.
#include "toolkit/Graphics.h"

#include <QColor>
#include <QFont>

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The Qt font for a TFont: the platform's family names mapped to the installed metric-alike
// families ("MS Sans Serif" and "Arial" to Liberation Sans, ...), the pixel height taken as the
// character height (negative Height) or the cell height (positive Height).
QFont ToQFont(const TFont& font);
// Name, size, style and colour of a font the user chose in a Qt dialog.
void AssignQFont(TFont& font, const QFont& qfont, const QColor& color);
